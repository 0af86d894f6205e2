#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Geometry.h"
#include "LargePages.h"

namespace platform {

// A colour as the program computes it: red in the low byte, then green, then blue (0x00BBGGRR).
using Colour = std::uint32_t;

constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}
constexpr std::uint8_t RedOf(Colour c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return static_cast<std::uint8_t>(c >> 16);
}

constexpr Colour kWhite = MakeColour(255, 255, 255);

// The 32-bit word a bitmap stores: 0xFFRRGGBB, the layout of a 32-bit RGB screen image.
constexpr std::uint32_t ToPixelWord(Colour c) {
    return 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) |
           BlueOf(c);
}
constexpr Colour FromPixelWord(std::uint32_t word) {
    return MakeColour(static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                      static_cast<std::uint8_t>(word));
}

// An off-screen image in the screen's 32-bit format, created white, rows top to bottom.
class Bitmap {
public:
    Bitmap(int width, int height);
    // Pixels left as the memory held them, for an image drawn in full before anyone sees it.
    struct Unfilled {};
    Bitmap(int width, int height, Unfilled);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rect Bounds() const { return Rect{0, 0, m_nWidth, m_nHeight}; }

    Colour GetPixel(int x, int y) const { return FromPixelWord(m_words[Index(x, y)]); }
    void SetPixel(int x, int y, Colour c) { m_words[Index(x, y)] = ToPixelWord(c); }
    // Fills the part of the rectangle that lies inside the bitmap.
    void FillRect(const Rect& rect, Colour c);
    // Inverts the colour of one pixel; inverting it again restores it.
    void InvertPixel(int x, int y) { m_words[Index(x, y)] ^= 0x00FFFFFFu; }

    std::uint32_t* Row(int y) { return m_words.data() + Index(0, y); }
    const std::uint32_t* Row(int y) const { return m_words.data() + Index(0, y); }
    std::span<const std::uint32_t> Words() const { return m_words; }
    bool operator==(const Bitmap&) const = default;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
               static_cast<std::size_t>(x);
    }

    int m_nWidth;
    int m_nHeight;
    std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>> m_words;
};

}  // namespace platform

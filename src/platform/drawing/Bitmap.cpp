/*
 * Sets up the pixel store and fills clipped rectangles in it.
 */
#include "Bitmap.h"

#include <algorithm>

namespace platform {

// Negative sizes become 0, and the factors are widened before multiplying so that the product is
// not computed in int.
Bitmap::Bitmap(int width, int height)
    : m_nWidth(std::max(width, 0)),
      m_nHeight(std::max(height, 0)),
      m_words(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight),
              ToPixelWord(kWhite)) {}

Bitmap::Bitmap(int width, int height, Unfilled)
    : m_nWidth(std::max(width, 0)),
      m_nHeight(std::max(height, 0)),
      m_words(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight)) {}

void Bitmap::FillRect(const Rect& rect, Colour c) {
    // Row checks no bounds, so clipping is what keeps the writes inside the pixels.
    const Rect clipped = Intersect(rect, Bounds());
    const std::uint32_t word = ToPixelWord(c);
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        std::fill(Row(y) + clipped.left, Row(y) + clipped.right, word);
    }
}

}  // namespace platform

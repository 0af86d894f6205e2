#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/export/ImageEncoders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An image whose bytes repeat in places and vary in others, as a rendered one does.
platform::Bitmap Pattern(int width, int height) {
    platform::Bitmap image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto band = static_cast<std::uint8_t>((x / 7 + y / 5) * 37);
            image.SetPixel(x, y, platform::MakeColour(band, static_cast<std::uint8_t>(x ^ y), 200));
        }
    }
    return image;
}

std::uint32_t Big(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// The zlib stream of the PNG's IDAT chunks, checking each chunk's CRC on the way.
Bytes ZlibStreamOf(const Bytes& png) {
    Bytes stream;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = Big(png, at);
        const uLong crc = crc32(0L, png.data() + at + 4, static_cast<uInt>(length + 4));
        EXPECT_EQ(crc, Big(png, at + 8 + length)) << "chunk at " << at;
        if (std::string(png.begin() + static_cast<long>(at) + 4,
                        png.begin() + static_cast<long>(at) + 8) == "IDAT") {
            stream.insert(stream.end(), png.begin() + static_cast<long>(at) + 8,
                          png.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + length;
    }
    return stream;
}

// The rows a PNG decoder reads: a filter byte of 0, then red, green, blue for each pixel.
Bytes RawRows(const platform::Bitmap& image) {
    Bytes rows;
    for (int y = 0; y < image.Height(); ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.Width(); ++x) {
            const platform::Colour c = image.GetPixel(x, y);
            rows.insert(rows.end(),
                        {platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
        }
    }
    return rows;
}

// Lends threads - 1 threads of the test's own, as the column engine lends its helpers.
WorkSharing Threads(int threads) {
    return
        [threads](const std::function<void()>& eachHelper, const std::function<void()>& onCaller) {
            std::vector<std::thread> helpers;
            for (int i = 1; i < threads; ++i) {
                helpers.emplace_back(eachHelper);
            }
            onCaller();
            for (std::thread& helper : helpers) {
                helper.join();
            }
        };
}

struct PngCase {
    int width;
    int height;
    int level;
    int threads;
};

// One band (1 x 1), a band per thread and more bands than threads, at several levels: the bands
// joined inflate to exactly the rows, and zlib checks the header and the Adler-32 on the way.
TEST(PngEncoder, BandsCompressedApartMakeOneValidZlibStream) {
    const PngCase cases[] = {{1, 1, -1, 4},      {3, 97, 6, 1},      {2000, 200, -1, 1},
                             {2000, 200, -1, 3}, {2000, 200, 1, 16}, {2000, 200, 9, 7},
                             {997, 301, 0, 5}};
    for (const PngCase& c : cases) {
        const platform::Bitmap image = Pattern(c.width, c.height);
        Bytes png;
        ASSERT_TRUE(EncodePng(
            image,
            [&png](std::span<const std::uint8_t> bytes) {
                png.insert(png.end(), bytes.begin(), bytes.end());
                return true;
            },
            c.level, Threads(c.threads)));
        const Bytes stream = ZlibStreamOf(png);
        const Bytes expected = RawRows(image);
        Bytes inflated(expected.size() + 1);
        uLongf length = inflated.size();
        ASSERT_EQ(uncompress(inflated.data(), &length, stream.data(), stream.size()), Z_OK)
            << c.width << " x " << c.height << " on " << c.threads;
        inflated.resize(length);
        EXPECT_TRUE(inflated == expected) << c.width << " x " << c.height << " on " << c.threads;
    }
}

TEST(PngEncoder, AFailingSinkEndsTheEncodingWithAFailure) {
    const platform::Bitmap image = Pattern(2000, 400);
    int calls = 0;
    EXPECT_FALSE(EncodePng(
        image, [&calls](std::span<const std::uint8_t>) { return ++calls < 4; }, -1, Threads(8)));
    EXPECT_EQ(calls, 4);
}

}  // namespace

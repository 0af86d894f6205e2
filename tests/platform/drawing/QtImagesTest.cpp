/*
 * Checks the passage of pixels and colours between the platform's Bitmap and Colour and Qt's
 * QImage and QColor. A small bitmap with four different pixels feeds both the image laid over a
 * bitmap and the separate copy of a part of it. The expected values are also written out with Qt's
 * own functions, so that two conversions wrong in the same way cannot hide each other.
 */
#include "platform/drawing/QtImages.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::MakeColour;
using platform::Rect;

platform::Bitmap TwoByTwo() {
    platform::Bitmap bitmap(2, 2);
    // Three different parts, so that swapped red and blue would show as 30, 20, 10.
    bitmap.SetPixel(0, 0, MakeColour(10, 20, 30));
    bitmap.SetPixel(1, 0, MakeColour(255, 0, 0));
    bitmap.SetPixel(0, 1, MakeColour(0, 255, 0));
    bitmap.SetPixel(1, 1, MakeColour(0, 0, 255));
    return bitmap;
}

TEST(QtImages, ImageOverShowsEachPixelInItsOwnColour) {
    const platform::Bitmap bitmap = TwoByTwo();
    const QImage image = platform::ImageOver(bitmap);
    ASSERT_EQ(image.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(image.pixelColor(x, y), platform::ToQColor(bitmap.GetPixel(x, y)));
        }
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(QtImages, CopyKeepsItsPixelsAndPadsWhatLiesOutsideTheBitmapWithWhite) {
    struct Case {
        Rect part;
        std::vector<QRgb> rowMajor;
    };
    const QRgb white = qRgb(255, 255, 255);
    // Right and bottom are excluded. {-1, 0, 1, 1} is two pixels wide and one high: x = -1 lies
    // outside and is white, x = 0 is the bitmap's first pixel.
    const Case cases[] = {
        {Rect{1, 0, 2, 2}, {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        {Rect{1, 1, 3, 3}, {qRgb(0, 0, 255), white, white, white}},
        {Rect{-1, 0, 1, 1}, {white, qRgb(10, 20, 30)}},
        {Rect{5, 5, 6, 6}, {white}},
    };
    for (const Case& c : cases) {
        std::optional<QImage> copy;
        {
            // The bitmap is gone before the copy is read, so the copy has to own its pixels.
            const platform::Bitmap bitmap = TwoByTwo();
            copy = platform::ImageCopy(bitmap, c.part);
        }
        ASSERT_EQ(copy->size(), QSize(c.part.Width(), c.part.Height()));
        for (int i = 0; i < static_cast<int>(c.rowMajor.size()); ++i) {
            // Index to column and row: in a part two wide, i = 3 is pixel (1, 1).
            EXPECT_EQ(copy->pixel(i % c.part.Width(), i / c.part.Width()), c.rowMajor[i])
                << c.part.left << "," << c.part.top << " pixel " << i;
        }
    }
}

TEST(QtImages, ColoursSurviveTheRoundTrip) {
    for (const platform::Colour colour :
         {MakeColour(0, 0, 0), MakeColour(1, 2, 3), MakeColour(255, 128, 7), platform::kWhite}) {
        EXPECT_EQ(platform::FromQColor(platform::ToQColor(colour)), colour);
    }
    EXPECT_EQ(platform::ToQColor(MakeColour(1, 2, 3)), QColor(1, 2, 3));
}

}  // namespace

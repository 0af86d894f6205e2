/*
 * Compares icons built from small pictures, pixel by pixel, with a nearest-pixel enlargement
 * worked out here. Checkered makes the source pictures, and each test hands them to the platform
 * functions and reads the result back as an image. Smoothing, a shift by one pixel or a wrong
 * choice of source picture would all show up as differing pixels.
 */
#include "platform/drawing/PixelArt.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPixmap>

namespace {

// A square whose every pixel differs from its neighbours, with a transparent corner.
QImage Checkered(int side) {
    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Within 32 pixels each column has its own red value and each row its own green, so a
            // sample taken from the wrong place cannot match.
            picture.setPixel(x, y, qRgba((x * 37) % 256, (y * 59) % 256, (x + y) % 2 * 255, 255));
        }
    }
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    return picture;
}

TEST(PixelArt, EachThemeSizeIsAWholeMultipleOrTheSmallerPictureCentred) {
    const std::vector<QImage> pictures{Checkered(16), Checkered(32)};
    struct Case {
        int size;
        int source;  // the side of the picture used
        int factor;
        int offset;  // of the picture on its transparent square
    };
    // 22 and 24 are no multiple of 16, so the picture is centred: (22 - 16) / 2 = 3. 48 is only a
    // multiple of 16, while 64 is one of both and takes the larger picture.
    const Case cases[] = {{16, 16, 1, 0}, {22, 16, 1, 3}, {24, 16, 1, 4},  {32, 32, 1, 0},
                          {48, 16, 3, 0}, {64, 32, 2, 0}, {128, 32, 4, 0}, {256, 32, 8, 0}};
    ASSERT_EQ(std::size(cases), std::size(platform::kThemeIconSizes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QImage icon = platform::PixelArtIcon(pictures, c.size);
        ASSERT_EQ(icon.size(), QSize(c.size, c.size));
        const QImage& source = pictures[c.source == 16 ? 0 : 1];
        int wrong = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const int sx = (x - c.offset) / c.factor;
                const int sy = (y - c.offset) / c.factor;
                // The offset tests keep out the left and top margin: at size 22, x = 2 gives sx =
                // -1, which must not reach source.pixel.
                const bool inside =
                    x >= c.offset && y >= c.offset && sx < source.width() && sy < source.height();
                const QRgb expected = inside ? source.pixel(sx, sy) : qRgba(0, 0, 0, 0);
                // Counted rather than asserted one by one, so that a bad icon of 256 x 256 gives
                // one failure and not thousands.
                wrong += icon.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PixelArt, EachScreenScaleGetsItsOwnWholePixelCopy) {
    const QImage picture = Checkered(16).copy(0, 0, 16, 15);
    const QIcon icon = platform::WholePixelIcon(picture);
    for (const int scale : {1, 2, 3, 4}) {
        SCOPED_TRACE(scale);
        const QPixmap shown = icon.pixmap(QSize(16, 15), scale);
        EXPECT_EQ(shown.devicePixelRatio(), scale);
        // A pixmap picks its own internal format, so its image is brought back to ARGB32 before
        // the comparison.
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                  platform::WholePixelScaled(picture, scale));
    }
}

// A lone 32-pixel picture is not shrunk to 16, and an empty list is accepted; both give a null
// image.
TEST(PixelArt, NothingFitsGivesNoIcon) {
    EXPECT_TRUE(platform::PixelArtIcon({Checkered(32)}, 16).isNull());
    EXPECT_TRUE(platform::PixelArtIcon({}, 16).isNull());
}

}  // namespace

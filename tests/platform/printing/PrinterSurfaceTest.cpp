/*
 * Checks how a surface for printing paints through a QPainter, by drawing into a small QImage and
 * comparing its pixels. Stretched bitmaps must keep their exact colours, so enlarging gives solid
 * blocks and shrinking picks source pixels. Each painter lives in an inner block, so that painting
 * has ended before the image is read.
 */
#include "platform/printing/PrinterSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using platform::Rect;

TEST(PrinterSurface, StretchesWithoutSmoothingSoEachPixelBecomesASolidBlock) {
    platform::Bitmap source(2, 2);
    source.SetPixel(0, 0, platform::MakeColour(255, 0, 0));
    source.SetPixel(1, 1, platform::MakeColour(0, 0, 255));
    QImage page(20, 20, QImage::Format_RGB32);
    page.fill(Qt::black);
    {
        QPainter painter(&page);
        platform::PrinterSurface surface(painter, platform::Size{20, 20});
        EXPECT_TRUE(surface.IsPrinting());
        EXPECT_EQ(surface.PrintableSize(), (platform::Size{20, 20}));
        // Two source pixels over eight page pixels give blocks of 4 by 4: source pixel (0, 0)
        // covers x and y from 0 to 3. The two pixels never set are expected white.
        surface.StretchBlt(Rect{0, 0, 8, 8}, source, source.Bounds());
        // The right and bottom edges are left out, so this fills just (10, 10) and (11, 10).
        surface.FillSolidRect(Rect{10, 10, 12, 11}, platform::MakeColour(0, 255, 0));
        // Must leave no mark on the page; the loop below compares every pixel of this area.
        surface.DrawFocusRect(Rect{0, 0, 8, 8});
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb expected = x < 4 && y < 4     ? qRgb(255, 0, 0)
                                  : x >= 4 && y >= 4 ? qRgb(0, 0, 255)
                                                     : qRgb(255, 255, 255);
            ASSERT_EQ(page.pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(page.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(11, 10), qRgb(0, 255, 0));
    EXPECT_EQ(page.pixel(12, 10), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(11, 11), qRgb(0, 0, 0));
}

TEST(PrinterSurface, ShrinksByPickingPixelsNotByBlendingThem) {
    platform::Bitmap source(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red and green are multiples of 60, so a blend such as 30, halfway between 0 and 60,
            // shows up as a remainder.
            source.SetPixel(x, y,
                            platform::MakeColour(static_cast<std::uint8_t>(60 * x),
                                                 static_cast<std::uint8_t>(60 * y), 7));
        }
    }
    QImage page(2, 2, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        platform::PrinterSurface surface(painter, platform::Size{2, 2});
        surface.StretchBlt(Rect{0, 0, 2, 2}, source, source.Bounds());
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const QRgb shown = page.pixel(x, y);
            EXPECT_EQ(qRed(shown) % 60, 0) << x << "," << y;
            EXPECT_EQ(qGreen(shown) % 60, 0) << x << "," << y;
            EXPECT_EQ(qBlue(shown), 7);
        }
    }
}

}  // namespace

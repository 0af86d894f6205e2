/*
 * Checks drawing into an in-memory Bitmap, both directly and through a BitmapSurface that clips
 * and shifts coordinates. Most tests draw on a white bitmap, then count pixels of one colour and
 * probe single ones at the borders, so that a shape of the wrong size and one in the wrong place
 * both show.
 */
#include "platform/drawing/DrawSurface.h"

#include <gtest/gtest.h>

using platform::Bitmap;
using platform::BitmapSurface;
using platform::MakeColour;
using platform::Rect;

namespace {

const platform::Colour kRed = MakeColour(255, 0, 0);
const platform::Colour kBlue = MakeColour(0, 0, 255);

int CountColour(const Bitmap& bitmap, platform::Colour colour) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            count += bitmap.GetPixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

TEST(Bitmap, StartsWhiteAndStoresScreenWords) {
    Bitmap bitmap(3, 2);
    EXPECT_EQ(CountColour(bitmap, platform::kWhite), 6);
    bitmap.SetPixel(1, 1, MakeColour(0x12, 0x34, 0x56));
    // The stored word is opaque with red in the high byte, while a Colour keeps red in its lowest
    // byte, so the same pixel reads 0x00563412 below.
    EXPECT_EQ(bitmap.Row(1)[1], 0xFF123456u);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0x00563412u);
}

TEST(BitmapSurface, FillExcludesRightAndBottomAndClips) {
    Bitmap bitmap(10, 10);
    BitmapSurface surface(bitmap);
    // Two columns by three rows make 6 pixels, the last at (3, 5).
    surface.FillSolidRect(Rect{2, 3, 4, 6}, kRed);
    EXPECT_EQ(CountColour(bitmap, kRed), 6);
    EXPECT_EQ(bitmap.GetPixel(3, 5), kRed);
    EXPECT_EQ(bitmap.GetPixel(4, 5), platform::kWhite);
    // Only columns and rows 8 and 9 exist, so 4 pixels are left.
    surface.FillSolidRect(Rect{8, 8, 20, 20}, kBlue);
    EXPECT_EQ(CountColour(bitmap, kBlue), 4);
}

TEST(BitmapSurface, OriginShiftsLogicalCoordinates) {
    Bitmap bitmap(10, 10);
    // The origin is added to logical coordinates: 5 - 5 = 0.
    BitmapSurface surface(bitmap, platform::Point{-5, -5});
    surface.FillSolidRect(Rect{5, 5, 6, 6}, kRed);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kRed);
}

TEST(BitmapSurface, BitBltCopiesTheSourcePartThatExists) {
    Bitmap source(4, 4);
    source.SetPixel(3, 3, kRed);
    source.SetPixel(0, 0, kBlue);
    Bitmap target(6, 6);
    BitmapSurface surface(target);
    // The source covers only 4 x 4 of the 6 x 6 asked for, so its corner (3, 3) lands on (4, 4).
    surface.BitBlt(Rect{1, 1, 7, 7}, source, platform::Point{0, 0});
    EXPECT_EQ(target.GetPixel(1, 1), kBlue);
    EXPECT_EQ(target.GetPixel(4, 4), kRed);
    EXPECT_EQ(CountColour(target, kRed) + CountColour(target, kBlue), 2);
}

TEST(BitmapSurface, StretchBltMakesSolidBlocks) {
    Bitmap source(2, 1);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(1, 0, kBlue);
    Bitmap target(8, 4);
    BitmapSurface surface(target);
    // Each source pixel becomes a block of 3 x 3, red in columns 0 to 2 and blue in 3 to 5.
    surface.StretchBlt(Rect{0, 0, 6, 3}, source, Rect{0, 0, 2, 1});
    EXPECT_EQ(CountColour(target, kRed), 9);
    EXPECT_EQ(CountColour(target, kBlue), 9);
    EXPECT_EQ(target.GetPixel(2, 2), kRed);
    EXPECT_EQ(target.GetPixel(3, 0), kBlue);
    EXPECT_EQ(target.GetPixel(6, 0), platform::kWhite);
}

TEST(BitmapSurface, FocusRectTwiceLeavesThePixelsAsTheyWere) {
    Bitmap bitmap(20, 20);
    // Half red and half white, so restoring is checked on two background colours.
    bitmap.FillRect(Rect{0, 0, 10, 20}, kRed);
    const Bitmap before = bitmap;
    BitmapSurface surface(bitmap, platform::Point{-3, 2});
    // With the origin added, the last rectangle runs from (-7, -2) to (7, 12), so it is also
    // clipped.
    for (const Rect& rect : {Rect{1, 1, 9, 9}, Rect{5, 5, 7, 7}, Rect{-4, -4, 10, 10}}) {
        surface.DrawFocusRect(rect);
        EXPECT_NE(bitmap, before);
        surface.DrawFocusRect(rect);
        EXPECT_EQ(bitmap, before);
    }
    // Reversed, without width, and empty: none of them may draw.
    for (const Rect& rect : {Rect{9, 9, 1, 1}, Rect{5, 5, 5, 9}, Rect{}}) {
        surface.DrawFocusRect(rect);
        EXPECT_EQ(bitmap, before);
    }
}

TEST(BitmapSurface, FocusRectLiesOnTheRectangleEdges) {
    Bitmap bitmap(12, 12);
    BitmapSurface surface(bitmap);
    surface.DrawFocusRect(Rect{2, 2, 10, 10});
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool onEdge =
                (x == 2 || x == 9 || y == 2 || y == 9) && x >= 2 && x <= 9 && y >= 2 && y <= 9;
            // On the edge only the corner (2, 2) has to change, so a dotted line passes too.
            if (!onEdge) {
                EXPECT_EQ(bitmap.GetPixel(x, y), platform::kWhite) << x << "," << y;
            }
        }
    }
    EXPECT_NE(bitmap.GetPixel(2, 2), platform::kWhite);
}

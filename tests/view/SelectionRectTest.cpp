/*
 * Checks how a mouse drag becomes a square selection: points gain the scroll offset, MakeSquare
 * evens out the two extents, IsValid judges the edges against the image size, and Draw inverts an
 * outline that a second call removes. The fixture ties one selection to a fake layout, whose size
 * and scroll a test changes before it sets any point. The order is anchor, corner, then squaring,
 * since each step works on the edges left by the one before.
 */
#include <gtest/gtest.h>

#include "RectPrinting.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DrawSurface.h"
#include "view/SelectionRect.h"

namespace {

using platform::Point;
using platform::Rect;

class FakeLayout : public platform::ScrollLayout {
public:
    platform::Size GetTotalSize() const override { return size; }
    Point GetScrollPosition() const override { return scroll; }

    platform::Size size{100, 100};
    Point scroll{};
};

class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() { selection.SetView(&layout); }

    // Anchor and corner in image coordinates, with the view unscrolled.
    void Drag(Point anchor, Point corner) {
        selection.SetAnchor(anchor);
        selection.SetCorner(corner);
        selection.MakeSquare();
    }

    // Declared before the selection, which keeps a pointer to it, so that it is destroyed after
    // it.
    FakeLayout layout;
    CSelectionRect selection;
};

struct SquareCase {
    Point anchor;
    Point corner;
    Rect expected;
    bool valid;
};

TEST_F(SelectionTest, MakeSquareFollowsTheLargerExtentAndStopsAtTheImageEdges) {
    // The side is the larger signed extent less one, cut to the room left in the image. From (10,
    // 20) to (60, 40) the extents are 50 and 20, so the side is 49 and the edges end at 59 and 69.
    // From (80, 10) to (150, 30) a side of 69 is cut to 100 - 80 = 20. Up and left, -30 and -20
    // give -21, hence 29.
    const SquareCase cases[] = {
        {{10, 20}, {60, 40}, {10, 20, 59, 69}, true},       // horizontal extent wins
        {{10, 20}, {30, 70}, {10, 20, 59, 69}, true},       // vertical extent wins
        {{80, 10}, {150, 30}, {80, 10, 100, 30}, true},     // cut at the right edge
        {{80, 10}, {5000, 11}, {80, 10, 100, 30}, true},    // far right: still 20 x 20
        {{10, 90}, {40, 120}, {10, 90, 20, 100}, true},     // cut at the bottom edge
        {{50, 50}, {50, 50}, {50, 50, 49, 49}, false},      // on the anchor: side -1
        {{50, 50}, {51, 51}, {50, 50, 50, 50}, false},      // one pixel: side 0
        {{50, 50}, {52, 52}, {50, 50, 51, 51}, true},       // two pixels: a 1 x 1 square
        {{50, 50}, {20, 30}, {50, 50, 29, 29}, false},      // up and left: inverted
        {{100, 40}, {120, 60}, {100, 40, 100, 40}, false},  // anchor on the right edge
        {{0, 0}, {101, 101}, {0, 0, 100, 100}, true},       // the whole image
    };
    for (const SquareCase& c : cases) {
        Drag(c.anchor, c.corner);
        EXPECT_EQ(selection.Edges(), c.expected) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(selection.IsValid(), c.valid) << c.anchor.x << "," << c.anchor.y;
    }
}

TEST_F(SelectionTest, SquaringTwiceDoesNotShrinkBecauseTheCornerIsSetAfresh) {
    Drag({10, 10}, {40, 30});
    // Squaring the stored edges again would turn the extent of 29 into a side of 28; a fresh
    // corner brings back the extent of 30.
    selection.SetCorner({40, 30});
    selection.MakeSquare();
    EXPECT_EQ(selection.Edges(), (Rect{10, 10, 39, 39}));
}

TEST_F(SelectionTest, ValidOnlyWhenWhollyInsideTheImageAndNotAllZero) {
    const struct {
        Rect rect;
        bool valid;
    } cases[] = {
        {{0, 0, 0, 0}, false},    {{30, 40, 0, 0}, false},  // anchor without a move
        {{0, 0, 1, 1}, true},     {{90, 90, 100, 100}, true},    {{90, 90, 101, 101}, false},
        {{-1, 0, 10, 10}, false}, {{120, 120, 130, 130}, false}, {{10, 10, 10, 20}, false},
    };
    // MakeSquare is left out so that IsValid sees the raw edges: 100 still fits the 100 x 100
    // image, 101 does not, and a zero width fails whatever the height.
    for (const auto& c : cases) {
        selection.SetAnchor({c.rect.left, c.rect.top});
        selection.SetCorner({c.rect.right, c.rect.bottom});
        EXPECT_EQ(selection.IsValid(), c.valid) << c.rect.left << "," << c.rect.right;
    }
}

TEST_F(SelectionTest, ClientPointsBecomeImagePointsThroughTheScrollPosition) {
    layout.size = {300, 300};
    layout.scroll = {40, 70};
    selection.SetAnchor({5, 6});
    // 5 + 40 and 6 + 70; right and bottom stay 0 until a corner is set.
    EXPECT_EQ(selection.Edges(), (Rect{45, 76, 0, 0}));
    selection.SetCorner({25, 16});
    EXPECT_EQ(selection.Edges(), (Rect{45, 76, 65, 86}));
    selection.SetEmpty();
    EXPECT_EQ(selection.Edges(), Rect{});
    EXPECT_EQ(selection.GetView(), &layout);
}

// The top-left pixel of the outline lies at the pressed window point on both kinds of surface.
TEST_F(SelectionTest, OutlineLandsOnTheSameWindowPixelsOnWindowAndPaintSurfaces) {
    layout.size = {300, 300};
    layout.scroll = {40, 70};
    selection.SetAnchor({10, 20});
    selection.SetCorner({40, 40});
    selection.MakeSquare();

    platform::Bitmap window(100, 100);
    platform::BitmapSurface clientSurface(window);
    selection.Draw(clientSurface, false);
    EXPECT_EQ(window.GetPixel(10, 20), 0u);
    EXPECT_EQ(window.GetPixel(11, 21), platform::kWhite);

    platform::Bitmap painted(100, 100);
    // This surface shifts by the scroll itself, so Draw gets true and leaves the image coordinates
    // alone: 50 - 40 = 10 and 90 - 70 = 20, the same pixel as above.
    platform::BitmapSurface paintSurface(painted, Point{-40, -70});
    selection.Draw(paintSurface, true);
    EXPECT_EQ(painted, window);

    // The next mouse move's erase removes the painted outline.
    selection.Draw(clientSurface, false);
    EXPECT_EQ(window, platform::Bitmap(100, 100));
    // With false the scroll is taken off twice, so the outline starts at (-30, -50), misses the
    // bitmap and erases nothing.
    selection.Draw(paintSurface, false);
    EXPECT_NE(painted, platform::Bitmap(100, 100));
}

TEST_F(SelectionTest, DrawingTwiceLeavesThePixelsAsTheyWereForAnyShape) {
    platform::Bitmap window(100, 100);
    for (int x = 0; x < 100; ++x) {
        window.SetPixel(x, x, platform::MakeColour(12, 34, 56));
    }
    const platform::Bitmap before = window;
    platform::BitmapSurface surface(window);
    // Unsquared on purpose: inverted and tiny shapes must restore the coloured diagonal as well as
    // the white.
    const Rect shapes[] = {{10, 20, 59, 69}, {50, 50, 49, 49}, {30, 40, 0, 0}, {5, 5, 6, 6}};
    for (const Rect& shape : shapes) {
        selection.SetAnchor({shape.left, shape.top});
        selection.SetCorner({shape.right, shape.bottom});
        selection.Draw(surface, false);
        selection.Draw(surface, false);
        EXPECT_EQ(window, before) << shape.left << "," << shape.right;
    }
}

}  // namespace

/*
 * Checks the arithmetic that places a selection square within an image: starting, moving, centring
 * and resizing all give a square held inside the bounds, and the key step depends on the image's
 * size.
 */
#include <gtest/gtest.h>

#include "RectPrinting.h"
#include "view/SquarePlacement.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

constexpr Size kImage{100, 100};

TEST(SquarePlacement, SquaresStayWhollyInsideTheImage) {
    // Resizing keeps the centre, with halves rounded down: 25..75 grown by 5 has side 55 and
    // starts at (100 - 55) / 2 = 22. Growing 80..100 by 10 would give 75..105, which is pushed
    // back to 70..100.
    const struct {
        Rect placed;
        Rect expected;
    } cases[] = {
        {StartingSquare(kImage), {25, 25, 75, 75}},
        {StartingSquare(Size{101, 101}), {25, 25, 75, 75}},
        {PlaceSquare(-7, 90, 30, kImage), {0, 70, 30, 100}},   // pushed back in
        {PlaceSquare(10, 10, 500, kImage), {0, 0, 100, 100}},  // no larger than the image
        {PlaceSquare(10, 10, 0, kImage), {10, 10, 11, 11}},    // at least one pixel
        {SquareAround(Point{50, 50}, 50, kImage), {25, 25, 75, 75}},
        {SquareAround(Point{3, 97}, 50, kImage), {0, 50, 50, 100}},
        {ResizedSquare(Rect{25, 25, 75, 75}, 5, kImage), {22, 22, 77, 77}},
        {ResizedSquare(Rect{25, 25, 75, 75}, -5, kImage), {27, 27, 72, 72}},
        {ResizedSquare(Rect{0, 0, 100, 100}, 5, kImage), {0, 0, 100, 100}},
        {ResizedSquare(Rect{40, 40, 42, 42}, -5, kImage), {40, 40, 41, 41}},
        {ResizedSquare(Rect{80, 80, 100, 100}, 10, kImage), {70, 70, 100, 100}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.placed, c.expected);
    }
}

TEST(SquarePlacement, AKeyStepsATwentiethOfTheImageOrOnePixel) {
    // 100 / 20 is 5, and 10 / 20 would be 0, so it is raised to 1; passing true asks for a single
    // pixel whatever the size.
    EXPECT_EQ(KeyStep(kImage, false), 5);
    EXPECT_EQ(KeyStep(Size{2000, 2000}, false), 100);
    EXPECT_EQ(KeyStep(Size{2000, 2000}, true), 1);
    EXPECT_EQ(KeyStep(Size{10, 10}, false), 1);
}

}  // namespace

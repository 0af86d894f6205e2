/*
 * Computes selection squares by pure integer arithmetic on the image size, keeping no state. The
 * other square functions choose a side and corner and hand them to PlaceSquare, which does the
 * final fitting.
 */
#include "SquarePlacement.h"

#include <algorithm>

platform::Rect PlaceSquare(std::int32_t left, std::int32_t top, std::int32_t side,
                           platform::Size image) {
    // The side is settled first because the limits for left and top depend on it. The inner max
    // keeps clamp's upper bound from falling below its lower one, even for an empty image.
    side =
        std::clamp(side, std::int32_t{1}, std::max(std::int32_t{1}, std::min(image.cx, image.cy)));
    left = std::clamp(left, std::int32_t{0}, std::max(std::int32_t{0}, image.cx - side));
    top = std::clamp(top, std::int32_t{0}, std::max(std::int32_t{0}, image.cy - side));
    return platform::Rect{left, top, left + side, top + side};
}

platform::Rect SquareAround(platform::Point centre, std::int32_t side, platform::Size image) {
    return PlaceSquare(centre.x - side / 2, centre.y - side / 2, side, image);
}

platform::Rect StartingSquare(platform::Size image) {
    const std::int32_t side = std::min(image.cx, image.cy) / 2;
    return SquareAround(platform::Point{image.cx / 2, image.cy / 2}, side, image);
}

std::int32_t KeyStep(platform::Size image, bool onePixel) {
    // Images under 20 pixels would divide to 0, so the step is held at 1.
    return onePixel ? 1 : std::max(std::int32_t{1}, std::min(image.cx, image.cy) / 20);
}

platform::Rect ResizedSquare(const platform::Rect& square, std::int32_t change,
                             platform::Size image) {
    // Growing 100..200 by 40 gives side 140 and left (200 + 100 - 140) / 2 = 80, so 80..220.
    const std::int32_t side = std::max(std::int32_t{1}, square.Width() + change);
    // The centre, in half pixels, stays where it was as nearly as whole pixels allow.
    const std::int32_t left = (2 * square.left + square.Width() - side) / 2;
    const std::int32_t top = (2 * square.top + square.Height() - side) / 2;
    return PlaceSquare(left, top, side, image);
}

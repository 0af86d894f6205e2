#pragma once

#include <cstdint>

#include "platform/drawing/Geometry.h"

// Squares placed from the keyboard and the wheel, in image coordinates (right and bottom
// excluded), always wholly inside the image.

// The square of that side (cut to fit the image) whose top-left corner is nearest the one given.
platform::Rect PlaceSquare(std::int32_t left, std::int32_t top, std::int32_t side,
                           platform::Size image);

// The square of that side centred as nearly as it can be on the point.
platform::Rect SquareAround(platform::Point centre, std::int32_t side, platform::Size image);

// The square the keys start from: half the image's side, in its middle.
platform::Rect StartingSquare(platform::Size image);

// How far a key moves or resizes the square: a twentieth of the image, or one pixel.
std::int32_t KeyStep(platform::Size image, bool onePixel);

// The square grown (or, for a negative change, shrunk) about its centre, at least one pixel.
platform::Rect ResizedSquare(const platform::Rect& square, std::int32_t change,
                             platform::Size image);

#pragma once

#include <cstdint>

#include "model/IterationLimit.h"

// The top-left corner of the region in the complex plane.
struct Corner {
    double left = 0.0;  // real part of column 0
    double top = 0.0;   // imaginary part of row 0; it grows downwards
};

// Iterates z <- z^2 + c for the sample point of pixel (column, row) until |z|^2 reaches 4 or
// limit iterates were made. Leaves in count how many iterates stayed below 4 and returns the
// squared magnitude of the last iterate.
double MandelbrotIterate(std::int32_t column, std::int32_t row, double step, const Corner& corner,
                         std::int32_t& count, std::int32_t limit = kDefaultIterationLimit);

// The palette index (0 to 511) for one pixel's last magnitude and escape count under the
// limit; 0 is black. An escaped pixel's count n takes the colour that n mod 100 takes at the
// limit of 100: the ramp from white to blue repeats every 100 iterates.
std::int32_t ColorIndexFor(double magnitude, std::int32_t count,
                           std::int32_t limit = kDefaultIterationLimit);

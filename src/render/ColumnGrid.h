#pragma once

#include <cstdint>

#include "EscapeTime.h"

// The pixels of one image: the sample point of pixel (u, v) is
// (u * step + corner.left, v * step + corner.top).
struct ColumnGrid {
    Corner corner;
    double step = 0.0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t iterations = kDefaultIterationLimit;  // the most iterates a pixel makes
};

// Computes the palette index of every pixel of the grid's column, rows top to bottom.
// escapeIndex[n], for n below the grid's limit, is the index of a pixel that escaped beyond 4
// after n iterates below it.
using ColumnKernel = void (*)(const ColumnGrid& grid, std::int32_t column,
                              const std::uint16_t* escapeIndex, std::uint16_t* indices);

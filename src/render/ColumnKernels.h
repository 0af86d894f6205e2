#pragma once

#include "ColumnGrid.h"

// The column kernels, one per instruction set. Each gives exactly the indices of the plain
// MandelbrotIterate and ColorIndexFor loop.
void ComputeColumnAvx512(const ColumnGrid& grid, std::int32_t column,
                         const std::uint16_t* escapeIndex, std::uint16_t* indices);
void ComputeColumnAvx2(const ColumnGrid& grid, std::int32_t column,
                       const std::uint16_t* escapeIndex, std::uint16_t* indices);
void ComputeColumnSse2(const ColumnGrid& grid, std::int32_t column,
                       const std::uint16_t* escapeIndex, std::uint16_t* indices);

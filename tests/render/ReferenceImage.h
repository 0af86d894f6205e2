#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/ColumnGrid.h"

namespace render_test {

// The palette index of every pixel by the plain per-pixel loop at the grid's limit, column after
// column.
std::vector<std::uint16_t> ReferenceIndices(const ColumnGrid& grid);

// Where two column-after-column index images first differ, or an empty string.
std::string FirstDifference(const std::vector<std::uint16_t>& actual,
                            const std::vector<std::uint16_t>& expected, std::int32_t rows);

}  // namespace render_test

/*
 * Computes an expected image pixel by pixel with MandelbrotIterate and ColorIndexFor, and words
 * the first mismatch between two such images. Both functions rely on one layout: pixel (u, v) sits
 * at u * rows + v.
 */
#include "ReferenceImage.h"

#include "render/EscapeTime.h"

namespace render_test {

std::vector<std::uint16_t> ReferenceIndices(const ColumnGrid& grid) {
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    for (std::int32_t u = 0; u < grid.columns; ++u) {
        for (std::int32_t v = 0; v < grid.rows; ++v) {
            std::int32_t count = 0;
            const double magnitude =
                MandelbrotIterate(u, v, grid.step, grid.corner, count, grid.iterations);
            indices.push_back(
                static_cast<std::uint16_t>(ColorIndexFor(magnitude, count, grid.iterations)));
        }
    }
    return indices;
}

std::string FirstDifference(const std::vector<std::uint16_t>& actual,
                            const std::vector<std::uint16_t>& expected, std::int32_t rows) {
    // The loop below is bounded by actual's size alone, so unequal sizes must return here before
    // expected is indexed.
    if (actual.size() != expected.size()) {
        return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            // Turns the position back into column and row: with 100 rows, entry 250 is pixel (2,
            // 50). A zero rows would divide by zero.
            const auto r = static_cast<std::size_t>(rows);
            return "pixel (" + std::to_string(i / r) + ", " + std::to_string(i % r) +
                   "): " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
        }
    }
    return "";
}

}  // namespace render_test

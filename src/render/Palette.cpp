/*
 * Counts through the levels with blue changing fastest, so the entries fall in the order the
 * header gives.
 */
#include "Palette.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t Level(int step) {
    // Multiplies before the truncating division: step 3 gives 765 / 7 = 109.
    return static_cast<std::uint8_t>(255 * step / 7);
}

}  // namespace

void BuildPalette(Palette& palette) {
    std::size_t entry = 0;
    for (int red = 0; red < 8; ++red) {
        for (int green = 0; green < 8; ++green) {
            for (int blue = 0; blue < 8; ++blue) {
                palette[entry++] = platform::MakeColour(Level(red), Level(green), Level(blue));
            }
        }
    }
}

#pragma once

#include <cstdint>

// The side of the square image in pixels.
constexpr std::int32_t kMinResolution = 100;
constexpr std::int32_t kMaxResolution = 2000;
constexpr std::int32_t kDefaultResolution = 100;

constexpr bool IsValidResolution(std::int32_t value) {
    return value >= kMinResolution && value <= kMaxResolution;
}

// A value outside 100..2000 becomes the default.
constexpr std::int32_t ClampResolution(std::int32_t value) {
    return IsValidResolution(value) ? value : kDefaultResolution;
}

// The value the Settings dialog shows for any integer: within 100..2000 it is rounded down to a
// multiple of 10, and anything else becomes 100.
constexpr std::int32_t NormalizeResolution(std::int32_t value) {
    return IsValidResolution(value) ? value / 10 * 10 : kDefaultResolution;
}

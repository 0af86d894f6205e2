#pragma once

#include <cstdint>

// How many iterates a point is followed before it counts as inside the set.
constexpr std::int32_t kMinIterationLimit = 100;
constexpr std::int32_t kMaxIterationLimit = 1'000'000;
constexpr std::int32_t kDefaultIterationLimit = 100;

constexpr bool IsValidIterationLimit(std::int32_t value) {
    return value >= kMinIterationLimit && value <= kMaxIterationLimit;
}

// A value outside 100..1,000,000 becomes the default.
constexpr std::int32_t ClampIterationLimit(std::int32_t value) {
    return IsValidIterationLimit(value) ? value : kDefaultIterationLimit;
}

// The limit the automatic choice gives a region of this side: 100 for the whole set, growing
// with the square of the zoom depth in decades, in whole hundreds, at most 1,000,000.
std::int32_t AutomaticIterationLimit(double side);

// The user's choice of limit: a number, or the automatic one, which follows the zoom depth
// (the number is then kept for when the user turns it off).
struct IterationChoice {
    std::int32_t limit = kDefaultIterationLimit;
    bool automatic = false;

    // The limit in force for a region of this side.
    std::int32_t LimitFor(double side) const {
        return automatic ? AutomaticIterationLimit(side) : limit;
    }
    bool IsDefault() const { return limit == kDefaultIterationLimit && !automatic; }
    bool operator==(const IterationChoice&) const = default;
};

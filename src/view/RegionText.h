#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "model/StackItem.h"

// A region as the user reads and types it: its centre (real and imaginary parts; the imaginary
// part grows downwards) and its side.
struct RegionPlace {
    double real = 0.0;
    double imaginary = 0.0;
    double side = 0.0;
    bool operator==(const RegionPlace&) const = default;
};

RegionPlace PlaceOf(const CStackItem& region);

// A double in 17 significant digits, which reads back as the same double.
std::string SignificantDigits(double value);

// The decimal number the whole text holds (blanks around it allowed), or nothing.
std::optional<double> ParseDecimal(const std::string& text);

// What the three typed texts ask for.
struct TypedPlace {
    std::string real, imaginary, side;
};
enum class PlaceField { Real, Imaginary, Side };
struct PlaceRefusal {
    PlaceField field;
    std::string message;
};
// The region to go to; the current one itself when the texts give its own place; or why the
// texts are refused.
std::variant<CStackItem, PlaceRefusal> ReadPlace(const TypedPlace& typed, const CStackItem& current,
                                                 std::int32_t resolution);

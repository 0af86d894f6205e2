/*
 * Converts a region between its stored form, left and top edges with a side, and the centre and
 * side a user reads and types. PlaceOf gives the centre and SignificantDigits can write its
 * numbers as text; on the way back ReadPlace parses three texts through ReadField and
 * ParseDecimal, then rebuilds the edges. A refusal travels as a value naming the field and the
 * message, so nothing here shows a dialog.
 */
#include "RegionText.h"

#include <charconv>
#include <cmath>

#include "model/Precision.h"

RegionPlace PlaceOf(const CStackItem& region) {
    const double half = region.m_dSide / 2.0;
    return RegionPlace{region.m_dLeft + half, region.m_dTop + half, region.m_dSide};
}

std::string SignificantDigits(double value) {
    // The longest result, such as -1.2345678901234567e-308, takes 24 characters, so the conversion
    // cannot run out of room.
    char text[40];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    return std::string(text, result.ptr);
}

std::optional<double> ParseDecimal(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // "+-5" keeps its plus and is therefore refused, rather than being read as -5.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;  // from_chars takes no plus sign
    }
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Stopping before the end refuses "1.5x"; a number out of double's range fails through ec.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

namespace {

std::variant<double, PlaceRefusal> ReadField(const std::string& text, PlaceField field,
                                             const char* what) {
    const std::optional<double> value = ParseDecimal(text);
    // from_chars also accepts "inf" and "nan", which no region can use.
    if (!value || !std::isfinite(*value)) {
        return PlaceRefusal{field, std::string("Please enter a number for the ") + what + "."};
    }
    return *value;
}

}  // namespace

std::variant<CStackItem, PlaceRefusal> ReadPlace(const TypedPlace& typed, const CStackItem& current,
                                                 std::int32_t resolution) {
    const auto real = ReadField(typed.real, PlaceField::Real, "centre's real part");
    const auto imaginary =
        ReadField(typed.imaginary, PlaceField::Imaginary, "centre's imaginary part");
    const auto side = ReadField(typed.side, PlaceField::Side, "side");
    // With several bad fields, the first in this order is reported.
    for (const auto* field : {&real, &imaginary, &side}) {
        if (const auto* refusal = std::get_if<PlaceRefusal>(field)) {
            return *refusal;
        }
    }
    const RegionPlace place{std::get<double>(real), std::get<double>(imaginary),
                            std::get<double>(side)};
    if (!(place.side > 0.0)) {
        return PlaceRefusal{PlaceField::Side, "Please enter a side greater than 0."};
    }
    // The centre shown reads back as itself, but the edges it came from cannot always be
    // found again from it: the place shown is the current region.
    if (place == PlaceOf(current)) {
        // Returning here also skips the precision check below, so the current region is accepted
        // however deep it is.
        return current;
    }
    CStackItem region;
    // A centre of -0.5 with side 3 gives a left edge of -2.
    region.m_dLeft = place.real - place.side / 2.0;
    region.m_dTop = place.imaginary - place.side / 2.0;
    region.m_dSide = place.side;
    if (IsPastPrecision(region, resolution)) {
        return PlaceRefusal{PlaceField::Side, kPastPrecisionMessage};
    }
    return region;
}

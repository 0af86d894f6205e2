/*
 * Builds one line of text from the region, the pixel size, the drawing state and the selection.
 * The selection's phrase brings its own leading space and full stop, so without a selection the
 * text simply ends after the drawing state.
 */
#include "ImageDescription.h"

#include <charconv>

namespace {

// The shortest decimal that reads back as the same double.
std::string Decimal(double value) {
    // The longest results have 24 characters, such as -2.2250738585072014e-308, so to_chars has
    // room enough. It writes no terminating zero, which is why the string ends at result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Drawing(DrawingState state, int side, int columnsDrawn) {
    switch (state) {
        case DrawingState::UnderWay:
            return "drawing under way";
        case DrawingState::Done:
            return "drawn";
        case DrawingState::Stopped:
            // Leaves the switch for the return below, the one phrase that uses columnsDrawn: 120
            // with side 400 gives "drawing stopped after 120 of 400 columns".
            break;
    }
    return "drawing stopped after " + std::to_string(columnsDrawn) + " of " + std::to_string(side) +
           " columns";
}

std::string Selected(const std::optional<platform::Rect>& selection) {
    if (!selection) {
        return "";
    }
    return " Square selected from pixel " + std::to_string(selection->left) + ", " +
           std::to_string(selection->top) + ", side " + std::to_string(selection->Width()) +
           " pixels.";
}

}  // namespace

std::string ImageDescription(const CStackItem& region, int side, DrawingState state,
                             int columnsDrawn, const std::optional<platform::Rect>& selection) {
    return "Region left " + Decimal(region.m_dLeft) + ", top " + Decimal(region.m_dTop) +
           ", side " + Decimal(region.m_dSide) + "; " + std::to_string(side) + " by " +
           std::to_string(side) + " pixels; " + Drawing(state, side, columnsDrawn) + "." +
           Selected(selection);
}

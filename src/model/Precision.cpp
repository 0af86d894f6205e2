#include "model/Precision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/StackItem.h"

namespace {

// The largest magnitude of any coordinate the image's samples come near.
double LargestCoordinate(const CStackItem& region) {
    const double right = region.m_dLeft + region.m_dSide;
    const double bottom = region.m_dTop + region.m_dSide;
    return std::max(
        {std::fabs(region.m_dLeft), std::fabs(region.m_dTop), std::fabs(right), std::fabs(bottom)});
}

// The distance from x to the next double above it.
double SpacingAt(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

}  // namespace

bool IsPastPrecision(const CStackItem& region, std::int32_t resolution) {
    const double step = region.m_dSide / resolution;
    const double largest = LargestCoordinate(region);
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(largest))
        return true;
    return step < 4.0 * SpacingAt(largest);
}

#include "model/IterationLimit.h"

#include <cmath>

namespace {

constexpr double kWholeSetSide = 2.5;

}  // namespace

std::int32_t AutomaticIterationLimit(double side) {
    const double magnitude = std::fabs(side);
    if (!(magnitude > 0.0 && magnitude < kWholeSetSide)) {
        return kMinIterationLimit;  // the whole set or wider, or no usable side
    }
    // Decades of zoom below the whole set's side; past about 99 decades the cap holds anyway.
    const double depth = std::log10(kWholeSetSide / magnitude);
    const double wanted = 100.0 * (1.0 + depth) * (1.0 + depth);
    if (!(wanted < kMaxIterationLimit)) {
        return kMaxIterationLimit;
    }
    const auto hundreds = static_cast<std::int32_t>(wanted / 100.0 + 0.5);
    return ClampIterationLimit(hundreds * 100);
}

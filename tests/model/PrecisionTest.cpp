/*
 * Checks when a region is too small for doubles to tell its neighbouring pixels apart, from
 * ordinary views to sides and corners that are no usable numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Precision.h"
#include "support/ModelSupport.h"

using modelsupport::Region;

TEST(Precision, RegionsWithinAndBeyondTheSpacingOfDoubles) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The spacing of doubles in [1, 2) is 2^-52; at 2000 pixels a step of 4 spacings is the edge.
    const double edge = 4.0 * std::ldexp(1.0, -52) * 2000;
    struct Case {
        double left, top, side;
        std::int32_t resolution;
        bool past;
    };
    // At 2000 pixels a side of 1e-12 gives steps of 5e-16, just over 4 spacings of 1.1e-16 near
    // 0.74; 1e-14 falls far below. Exactly 4 spacings still pass. Around 0 doubles lie so close
    // that 1e-300 is fine.
    const Case cases[] = {
        {-2.0, -1.25, 2.5, 100, false},
        {-0.7436438870, 0.1318259043, 1e-12, 2000, false},
        {-0.7436438870, 0.1318259043, 1e-14, 2000, true},
        {1.0, 1.0, edge, 2000, false},
        {1.0, 1.0, std::nextafter(edge, 0.0), 2000, true},
        {0.0, 0.0, 1e-300, 100, false},
        {-2.0, -1.25, 0.0, 100, true},
        {-2.0, -1.25, -2.5, 100, true},
        {-2.0, -1.25, inf, 100, true},
        {-2.0, -1.25, nan, 100, true},
        {nan, -1.25, 2.5, 100, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPastPrecision(Region(c.left, c.top, c.side), c.resolution), c.past)
            << c.left << " " << c.top << " " << c.side << " at " << c.resolution;
    }
}

#pragma once

#include <cstdint>

class CStackItem;

// Whether an image of `resolution` pixels a side over `region` is beyond the precision of
// doubles: its step (side / resolution) is not finite and positive, or is less than four times
// the spacing of doubles at the region's largest coordinate, where neighbouring pixels would
// soon fall on the same double.
bool IsPastPrecision(const CStackItem& region, std::int32_t resolution);

// What Zoom In tells the user when it refuses to go past that precision.
inline constexpr const char* kPastPrecisionMessage =
    "The image would be beyond the precision of the calculation: its neighbouring pixels would "
    "come too close together for the numbers the image is computed with. The image stays as "
    "it is.";

#pragma once

#include <ostream>

#include "platform/drawing/Geometry.h"

namespace platform {
// Shows rectangles as (left, top, right, bottom) in test failures.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace platform

/*
 * Takes the inner edges of two rectangles; spans that only touch, 0..5 and 5..9, share nothing.
 */
#include "Geometry.h"

#include <algorithm>

namespace platform {

Rect Intersect(const Rect& a, const Rect& b) {
    const Rect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return common.IsEmpty() ? Rect{} : common;
}

}  // namespace platform

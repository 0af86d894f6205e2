#pragma once

#include <cstdint>

namespace platform {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle whose right and bottom edges are excluded: (x, y) lies inside when
// left <= x < right and top <= y < bottom.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const Rect&) const = default;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    void SetEmpty() { *this = Rect{}; }
    Rect Offset(std::int32_t dx, std::int32_t dy) const {
        return Rect{left + dx, top + dy, right + dx, bottom + dy};
    }
};

// The common part of two rectangles; an empty result is all zero.
Rect Intersect(const Rect& a, const Rect& b);

// What the selection and the zoom arithmetic read of a scrolling view.
class ScrollLayout {
public:
    virtual Size GetTotalSize() const = 0;
    virtual Point GetScrollPosition() const = 0;

protected:
    ~ScrollLayout() = default;
};

}  // namespace platform

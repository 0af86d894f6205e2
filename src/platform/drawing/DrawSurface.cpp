/*
 * Draws into a bitmap by shifting each logical rectangle to device pixels and then limiting the
 * work to the bitmap's bounds. Fills rely on the bitmap's own clipping, the copies intersect
 * rectangles first, and the focus outline tests each pixel.
 */
#include "DrawSurface.h"

#include <algorithm>

namespace platform {

void BitmapSurface::FillSolidRect(const Rect& rect, Colour colour) {
    m_target.FillRect(ToDevice(rect), colour);
}

void BitmapSurface::BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) {
    const Rect device = ToDevice(dest);
    // Clip to both the target and the part of the source that exists.
    const Rect source =
        Rect{srcOrigin.x, srcOrigin.y, srcOrigin.x + dest.Width(), srcOrigin.y + dest.Height()};
    // Cutting at the source's edges also moves the destination: with srcOrigin.x -2 and a device
    // left of 10, source column 0 lands on column 12, and columns 10 and 11 stay untouched.
    const Rect fromSource =
        Intersect(source, src.Bounds()).Offset(device.left - srcOrigin.x, device.top - srcOrigin.y);
    const Rect clipped = Intersect(fromSource, m_target.Bounds());
    const int dx = srcOrigin.x - device.left;
    const int dy = srcOrigin.y - device.top;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const std::uint32_t* from = src.Row(y + dy) + clipped.left + dx;
        std::copy(from, from + clipped.Width(), m_target.Row(y) + clipped.left);
    }
}

void BitmapSurface::StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) {
    const Rect device = ToDevice(dest);
    const Rect clipped = Intersect(device, m_target.Bounds());
    // An empty destination also ends here, which keeps the divisions below from dividing by zero.
    if (clipped.IsEmpty() || srcRect.IsEmpty()) {
        return;
    }
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        // Measured from the unclipped top, so clipping does not shift the picture. Two source rows
        // over six give offsets 0 to 2 the first row and 3 to 5 the second. srcRect itself is not
        // clipped and must lie inside src.
        const int sy = srcRect.top + static_cast<int>(static_cast<long long>(y - device.top) *
                                                      srcRect.Height() / device.Height());
        for (int x = clipped.left; x < clipped.right; ++x) {
            const int sx = srcRect.left + static_cast<int>(static_cast<long long>(x - device.left) *
                                                           srcRect.Width() / device.Width());
            m_target.Row(y)[x] = src.Row(sy)[sx];
        }
    }
}

void BitmapSurface::DrawFocusRect(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    const Rect r = ToDevice(rect);
    const Rect bounds = m_target.Bounds();
    auto invert = [&](int x, int y) {
        // Every other pixel, so the outline is dotted; each pixel is inverted at most once.
        if (((x + y) & 1) == 0 && x >= bounds.left && x < bounds.right && y >= bounds.top &&
            y < bounds.bottom) {
            m_target.InvertPixel(x, y);
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // In a rectangle one row high both edges are the same row, and a second inversion would
        // undo the first.
        if (r.bottom - 1 != r.top) {
            invert(x, r.bottom - 1);
        }
    }
    // The corners belong to the rows above, so the sides start one row in and stop one short.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 != r.left) {
            invert(r.right - 1, y);
        }
    }
}

}  // namespace platform

/*
 * Each drawing call changes the image first and reports the rectangle afterwards, because the sink
 * may copy the image to the screen during the report; only BitBlt is reported as a block copy.
 */
#include "WindowSurface.h"

namespace platform {

void WindowSurface::FillSolidRect(const Rect& rect, Colour colour) {
    BitmapSurface::FillSolidRect(rect, colour);
    m_sink.Damaged(ToDevice(rect), false);
}

void WindowSurface::BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) {
    BitmapSurface::BitBlt(dest, src, srcOrigin);
    m_sink.Damaged(ToDevice(dest), true);
}

void WindowSurface::StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) {
    BitmapSurface::StretchBlt(dest, src, srcRect);
    m_sink.Damaged(ToDevice(dest), false);
}

void WindowSurface::DrawFocusRect(const Rect& rect) {
    BitmapSurface::DrawFocusRect(rect);
    m_sink.Damaged(ToDevice(rect), false);
}

}  // namespace platform

/*
 * Draws fills and images on a page through a QPainter it only refers to, so the painter must
 * outlive the surface. Both image methods hand the painter a copy of just the part of the bitmap
 * they need, but they treat a source beyond the bitmap differently: BitBlt clips it, StretchBlt
 * draws nothing.
 */
#include "PrinterSurface.h"

#include <QPainter>

#include "platform/drawing/QtImages.h"

namespace platform {
namespace {

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

PrinterSurface::PrinterSurface(QPainter& painter, Size printable, bool preview)
    : m_painter(painter), m_printable(printable), m_bPreview(preview) {
    // Without smoothing, a stretched image keeps hard pixel edges.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Without it the PDF output stores images lossily.
    m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
}

void PrinterSurface::FillSolidRect(const Rect& rect, Colour colour) {
    if (rect.IsEmpty()) {
        return;
    }
    m_painter.fillRect(ToQRect(rect), ToQColor(colour));
}

void PrinterSurface::BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) {
    if (dest.IsEmpty()) {
        return;
    }
    const Rect source{srcOrigin.x, srcOrigin.y, srcOrigin.x + dest.Width(),
                      srcOrigin.y + dest.Height()};
    const Rect shown = Intersect(source, src.Bounds());
    if (shown.IsEmpty()) {
        return;
    }
    // The destination moves by as much as was clipped off the left and top. With dest.left 10 and
    // srcOrigin.x -3, shown.left is 0 and the image starts at 10 + 0 + 3 = 13.
    m_painter.drawImage(
        QPoint(dest.left + shown.left - source.left, dest.top + shown.top - source.top),
        ImageCopy(src, shown));
}

void PrinterSurface::StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) {
    if (dest.IsEmpty() || Intersect(srcRect, src.Bounds()) != srcRect) {
        return;
    }
    m_painter.drawImage(ToQRect(dest), ImageCopy(src, srcRect));
}

}  // namespace platform

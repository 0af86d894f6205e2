#include "PrinterSurface.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace platform {
namespace {

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// A copy of part of the bitmap that owns its pixels: the page may keep the image after the
// bitmap is gone, and keeps no more of it than it shows.
QImage OwnedImage(const Bitmap& bitmap, const Rect& part) {
    const Rect inside = Intersect(part, bitmap.Bounds());
    QImage image(inside.Width(), inside.Height(), QImage::Format_RGB32);
    for (int y = 0; y < inside.Height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.Row(inside.top + y) + inside.left,
                    static_cast<std::size_t>(inside.Width()) * sizeof(std::uint32_t));
    }
    return image;
}

}  // namespace

PrinterSurface::PrinterSurface(QPainter& painter, Size printable)
    : m_painter(painter), m_printable(printable) {
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Without it the PDF output stores images lossily.
    m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
}

void PrinterSurface::FillSolidRect(const Rect& rect, Colour colour) {
    if (rect.IsEmpty()) {
        return;
    }
    m_painter.fillRect(ToQRect(rect), QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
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
    m_painter.drawImage(
        QPoint(dest.left + shown.left - source.left, dest.top + shown.top - source.top),
        OwnedImage(src, shown));
}

void PrinterSurface::StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) {
    if (dest.IsEmpty() || Intersect(srcRect, src.Bounds()) != srcRect) {
        return;
    }
    m_painter.drawImage(ToQRect(dest), OwnedImage(src, srcRect));
}

}  // namespace platform

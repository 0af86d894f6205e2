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

// A copy that owns its pixels: the page may keep the image after the bitmap is gone.
QImage OwnedImage(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.Row(y),
                    static_cast<std::size_t>(bitmap.Width()) * sizeof(std::uint32_t));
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
    const QRect source(srcOrigin.x, srcOrigin.y, dest.Width(), dest.Height());
    m_painter.drawImage(QPoint(dest.left, dest.top), OwnedImage(src), source);
}

void PrinterSurface::StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) {
    if (dest.IsEmpty() || srcRect.IsEmpty()) {
        return;
    }
    m_painter.drawImage(ToQRect(dest), OwnedImage(src), ToQRect(srcRect));
}

}  // namespace platform

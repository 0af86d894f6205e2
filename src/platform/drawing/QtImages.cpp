/*
 * Converts between Bitmap and QImage and between Colour and QColor, either by viewing a bitmap's
 * words in place or by copying them row by row.
 */
#include "QtImages.h"

#include <cstring>

namespace platform {

// The bitmap's words are laid out as 32-bit RGB pixels already.
QImage ImageOver(const Bitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.Words().data()), bitmap.Width(),
                  bitmap.Height(), bitmap.Width() * 4, QImage::Format_RGB32);
}

QImage ImageCopy(const Bitmap& bitmap, const Rect& part) {
    QImage image(part.Width(), part.Height(), QImage::Format_RGB32);
    const Rect inside = Intersect(part, bitmap.Bounds());
    // The fill is needed only where some pixels have no source; the rows copied below then
    // overwrite the overlap.
    if (inside != part) {
        image.fill(ToQColor(kWhite));
    }
    const auto rowBytes = static_cast<std::size_t>(inside.Width()) * sizeof(std::uint32_t);
    for (int y = inside.top; y < inside.bottom; ++y) {
        auto* target = reinterpret_cast<std::uint32_t*>(image.scanLine(y - part.top));
        // With part.left at -3 and the overlap starting at 0, the copy begins at pixel 3 of the
        // target row.
        std::memcpy(target + (inside.left - part.left), bitmap.Row(y) + inside.left, rowBytes);
    }
    return image;
}

QColor ToQColor(Colour colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Colour FromQColor(const QColor& colour) {
    const QRgb rgb = colour.rgb();
    return MakeColour(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                      static_cast<std::uint8_t>(qBlue(rgb)));
}

}  // namespace platform

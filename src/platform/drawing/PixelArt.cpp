/*
 * Enlarges small square pictures by whole factors only, so that no pixel is blended with its
 * neighbour; PixelArtIcon picks a source through Largest and then either scales it or centres it.
 */
#include "PixelArt.h"

#include <QPainter>
#include <QPixmap>

namespace platform {
namespace {

// The largest picture that passes the test, or null.
template <typename Test>
const QImage* Largest(const std::vector<QImage>& pictures, Test test) {
    const QImage* best = nullptr;
    for (const QImage& picture : pictures) {
        // The null check comes first because a null image has side 0, and the divisor test would
        // then compute size % 0. The strict comparison keeps the first of two equally large
        // pictures.
        if (!picture.isNull() && picture.width() == picture.height() && test(picture.width()) &&
            (best == nullptr || picture.width() > best->width())) {
            best = &picture;
        }
    }
    return best;
}

QImage Centred(const QImage& picture, int size) {
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    return canvas;
}

}  // namespace

QImage WholePixelScaled(const QImage& picture, int factor) {
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon WholePixelIcon(const QImage& picture) {
    constexpr int kLargestScale = 4;
    QIcon icon;
    for (int scale = 1; scale <= kLargestScale; ++scale) {
        QPixmap copy = QPixmap::fromImage(WholePixelScaled(picture, scale));
        // A 16-pixel picture at scale 2 gives a 32-pixel copy that still counts as 16 wide in
        // layout.
        copy.setDevicePixelRatio(scale);
        icon.addPixmap(copy);
    }
    return icon;
}

QImage PixelArtIcon(const std::vector<QImage>& pictures, int size) {
    if (const QImage* divides = Largest(pictures, [size](int side) { return size % side == 0; })) {
        // For size 48 and sides 16 and 32, only 16 divides, so it is scaled by 3.
        return WholePixelScaled(*divides, size / divides->width());
    }
    if (const QImage* fits = Largest(pictures, [size](int side) { return side <= size; })) {
        return Centred(fits->convertToFormat(QImage::Format_ARGB32), size);
    }
    return {};
}

}  // namespace platform

/*
 * Makes icons from small pictures without smoothing, so that their pixels stay sharp.
 * WholePixelIcon wraps one picture in an icon engine that makes a copy for each size and screen
 * scale asked for. PixelArtIcon instead chooses from several pictures the one that suits a fixed
 * size, and enlarges it by a whole factor or centres it.
 */
#include "PixelArt.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace platform {
namespace {

// The largest picture that passes the test, or null.
template <typename Test>
const QImage* Largest(const std::vector<QImage>& pictures, Test test) {
    const QImage* best = nullptr;
    for (const QImage& picture : pictures) {
        // The null test has to come first: a null picture has width 0, and a test that divides by
        // the width would then divide by zero. Pictures that are not square are passed over, and
        // of equal widths the first wins.
        if (!picture.isNull() && picture.width() == picture.height() && test(picture.width()) &&
            (best == nullptr || picture.width() > best->width())) {
            best = &picture;
        }
    }
    return best;
}

// Copies of the picture for any size and scale, by the nearest pixel.
class NearestPixelEngine final : public QIconEngine {
public:
    explicit NearestPixelEngine(QImage picture)
        : m_picture(picture.convertToFormat(QImage::Format_ARGB32)) {}

    QIconEngine* clone() const override { return new NearestPixelEngine(m_picture); }
    // Never larger than the picture itself: a 16x16 picture gives 16x16 when 32x32 is asked for,
    // and 12x12 for 12x20.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return m_picture.size().scaled(size, Qt::KeepAspectRatio).boundedTo(m_picture.size());
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QSize logical = actualSize(size, mode, state);
        // The limit holds in logical pixels only, so a 16-pixel picture at scale 1.5 still becomes
        // 24 device pixels wide.
        const QSize device(static_cast<int>(std::lround(logical.width() * scale)),
                           static_cast<int>(std::lround(logical.height() * scale)));
        QPixmap copy = QPixmap::fromImage(
            m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (mode == QIcon::Disabled && QApplication::style() != nullptr) {
            QStyleOption option;
            option.palette = QApplication::palette();
            copy = QApplication::style()->generatedIconPixmap(mode, copy, &option);
        }
        // Set last so that it also holds for a pixmap the style has returned. Without it, a
        // 32-pixel copy made for scale 2 would be drawn 32 logical pixels wide instead of 16.
        copy.setDevicePixelRatio(scale);
        return copy;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect.topLeft(), scaledPixmap(rect.size(), mode, state, scale));
    }

private:
    QImage m_picture;
};

// The picture must be no larger than size, or its edges are cut off. An odd remainder goes to the
// right and bottom: 16 in 21 leaves 2 pixels before and 3 after.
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
    // The icon takes ownership of the engine.
    return QIcon(new NearestPixelEngine(picture));
}

QImage PixelArtIcon(const std::vector<QImage>& pictures, int size) {
    // A divisor of the size is preferred to a larger picture. From 16, 24 and 32, size 48 takes 24
    // and doubles it; size 40 has no divisor among them, so 32 is centred with a margin of 4.
    if (const QImage* divides = Largest(pictures, [size](int side) { return size % side == 0; })) {
        return WholePixelScaled(*divides, size / divides->width());
    }
    if (const QImage* fits = Largest(pictures, [size](int side) { return side <= size; })) {
        return Centred(fits->convertToFormat(QImage::Format_ARGB32), size);
    }
    // For a positive size, a null image means that there was no usable picture or that each was
    // larger than the size.
    return {};
}

}  // namespace platform

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace e2e {

// The colour of a pixel without its alpha byte.
inline QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFU;
}

// Where image shows whole and unchanged inside screen (its top-left pixel); its transparent
// pixels may show anything.
std::optional<QPoint> Locate(const QImage& screen, const QImage& image);

// A text as a widget of the program draws it on a window's ground, cut to its ink.
QImage TextImage(const QString& text);

// How many pixels of the two images of one size differ.
int CountDifferences(const QImage& a, const QImage& b);

// Whether shown is image with a dotted outline on the pixels of the edge of outline and nothing
// else changed.
bool ShowsOutline(const QImage& shown, const QImage& image, const QRect& outline);

// Whether every column of partial is either the same column of full or entirely white, the
// rendered ones coming first; gives how many are rendered.
std::optional<int> RenderedColumns(const QImage& partial, const QImage& full);

// The smallest rectangle holding every pixel of page that is not white.
std::optional<QRect> InkBounds(const QImage& page);

// How many pixels of image differ from the page's colour at their centres, when the image
// covers printed on the page.
int MisprintedPixels(const QImage& page, const QRect& printed, const QImage& image);

}  // namespace e2e

/*
 * Compares screenshots, rendered images and printed pages pixel by pixel for the scenarios. Locate
 * finds an image on a larger one and can look for what TextImage draws. ShowsOutline,
 * RenderedColumns and MisprintedPixels judge an image against a reference, allowing for a
 * selection, an unfinished rendering or a scaled print. Apart from Locate, the comparisons do not
 * check that the images' sizes fit each other, which is left to the caller.
 */
#include "Images.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <functional>

namespace e2e {
namespace {

// Transparent pixels of image match anything.
bool MatchesAt(const QImage& screen, const QImage& image, int left, int top) {
    // There is no range check here: the loops in Locate offer only positions where the whole image
    // lies on the screen.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0 &&
                Rgb(screen, left + x, top + y) != Rgb(image, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The first opaque pixel of image, row by row.
QPoint FirstOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint();
}

// Both ends are inclusive, as QRect's right() is left() + width() - 1. For columns 20 to 58, x =
// 58 is on the border and x = 59 is outside.
bool OnBorder(const QRect& selection, int x, int y) {
    const bool withinColumns = x >= selection.left() && x <= selection.right();
    const bool withinRows = y >= selection.top() && y <= selection.bottom();
    return (withinColumns && (y == selection.top() || y == selection.bottom())) ||
           (withinRows && (x == selection.left() || x == selection.right()));
}

bool ColumnIs(const QImage& image, int x, const std::function<QRgb(int)>& expected) {
    for (int y = 0; y < image.height(); ++y) {
        if (Rgb(image, x, y) != expected(y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QPoint> Locate(const QImage& screen, const QImage& image) {
    // Comparing one opaque pixel first rejects most positions cheaply. It must be opaque, because
    // a transparent one says nothing about the screen.
    const QPoint probe = FirstOpaque(image);
    const QRgb first = Rgb(image, probe.x(), probe.y());
    // The <= admits the last position that fits: an image as high as the screen is tried at top 0
    // only, and a higher one is never tried, which gives nullopt. Of several matches the topmost
    // wins, then the leftmost.
    for (int top = 0; top + image.height() <= screen.height(); ++top) {
        for (int left = 0; left + image.width() <= screen.width(); ++left) {
            if (Rgb(screen, left + probe.x(), top + probe.y()) == first &&
                MatchesAt(screen, image, left, top)) {
                return QPoint(left, top);
            }
        }
    }
    return std::nullopt;
}

QImage TextImage(const QString& text) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const QColor ground = QApplication::palette().color(QPalette::Window);
    // The 4 extra pixels leave a margin of 2 on every side for glyphs that reach past their
    // nominal box.
    QImage image(metrics.horizontalAdvance(text) + 4, metrics.height() + 4, QImage::Format_RGB32);
    image.fill(ground);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QApplication::palette().color(QPalette::WindowText));
        painter.drawText(2, 2 + metrics.ascent(), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground.rgb()) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // Cropping to the ink makes the match independent of the space around the text in a widget.
    // The ground between the letters is still compared, so the text must stand on the palette's
    // Window colour. If nothing was drawn, ink is null and copy returns the whole image.
    return image.copy(ink);
}

int CountDifferences(const QImage& a, const QImage& b) {
    int differences = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differences += Rgb(a, x, y) != Rgb(b, x, y) ? 1 : 0;
        }
    }
    return differences;
}

bool ShowsOutline(const QImage& shown, const QImage& image, const QRect& selection) {
    int border = 0;
    int changedOnBorder = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool changed = Rgb(shown, x, y) != Rgb(image, x, y);
            if (!OnBorder(selection, x, y)) {
                if (changed) {
                    // One changed pixel off the border, inside or outside the selection, is enough
                    // to refuse.
                    return false;
                }
                continue;
            }
            ++border;
            changedOnBorder += changed ? 1 : 0;
        }
    }
    // A third of the border must differ: a 39 by 39 selection has 4 * 39 - 4 = 152 border pixels,
    // so 51 changed ones are enough and 50 are not.
    return changedOnBorder * 3 >= border;  // the outline is dotted
}

// Counts the leading columns equal to full and requires all later ones to be white. If columns 0
// to 39 match and 40 to 99 are white, the result is 40; anything else in the rest gives nullopt. A
// column that is white in both images counts as rendered while the run lasts.
std::optional<int> RenderedColumns(const QImage& partial, const QImage& full) {
    int rendered = 0;
    while (rendered < full.width() &&
           ColumnIs(partial, rendered, [&](int y) { return Rgb(full, rendered, y); })) {
        ++rendered;
    }
    for (int x = rendered; x < full.width(); ++x) {
        if (!ColumnIs(partial, x, [](int) { return QRgb{0xFFFFFF}; })) {
            return std::nullopt;
        }
    }
    return rendered;
}

std::optional<QRect> InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (Rgb(page, x, y) != 0xFFFFFFU) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    // A page with no pixel other than white leaves bounds empty.
    return bounds.isEmpty() ? std::nullopt : std::optional<QRect>(bounds);
}

int MisprintedPixels(const QImage& page, const QRect& printed, const QImage& image) {
    int wrong = 0;
    for (int v = 0; v < image.height(); ++v) {
        for (int u = 0; u < image.width(); ++u) {
            // The 0.5 aims at the middle of the area each image pixel covers on the page, away
            // from its edges. With printed starting at 10 and 300 wide for 100 pixels, u = 0
            // covers 10 to 12 and samples 11.5, cut to 11.
            const double x = printed.left() + (u + 0.5) * printed.width() / image.width();
            const double y = printed.top() + (v + 0.5) * printed.height() / image.height();
            wrong += Rgb(page, static_cast<int>(x), static_cast<int>(y)) != Rgb(image, u, v);
        }
    }
    return wrong;
}

}  // namespace e2e

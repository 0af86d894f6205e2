#pragma once

#include <QRect>
#include <QSize>
#include <algorithm>

class QFontMetrics;

namespace platform {

// Converts a dialog layout given in dialog units into pixels for a font: a horizontal unit is a
// quarter of the average character width, a vertical unit an eighth of the font's height. The
// average is taken over the letters, as text is made of them, not over the whole font.
class DialogUnits {
public:
    explicit DialogUnits(const QFontMetrics& metrics);

    // Widens the horizontal unit where needed so that a text of the given width in pixels fits
    // in the given number of units, for a font whose text runs wider than its letters' average.
    void FitWidth(int pixels, int units) {
        m_nBaseX = std::max(m_nBaseX, (pixels * 4 + units - 1) / units);
    }

    QRect ToPixels(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(width), Y(height)};
    }
    QSize ToPixels(int width, int height) const { return {X(width), Y(height)}; }

private:
    // Rounded to the nearest pixel.
    int X(int units) const { return (units * m_nBaseX + 2) / 4; }
    int Y(int units) const { return (units * m_nBaseY + 4) / 8; }

    int m_nBaseX;
    int m_nBaseY;
};

}  // namespace platform

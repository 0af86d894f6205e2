/*
 * Takes both base sizes of the dialog units from the font's metrics.
 */
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace platform {

namespace {

int AverageLetterWidth(const QFontMetrics& metrics) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Adding half the divisor rounds to nearest: 390 pixels give 416 / 52 = 8.
    return (metrics.horizontalAdvance(letters) + letters.size() / 2) / letters.size();
}

}  // namespace

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : m_nBaseX(AverageLetterWidth(metrics)), m_nBaseY(metrics.height()) {}

}  // namespace platform

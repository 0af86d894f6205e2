/*
 * Places each child of a fixed-size dialog at explicit coordinates, with no layout object, so
 * moving or enlarging one means checking the others and the final size by hand.
 */
#include "AboutDialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "platform/dialogs/DialogUnits.h"
#include "platform/drawing/PixelArt.h"

namespace {

constexpr int kIconSize = 32;

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kAboutCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const platform::DialogUnits units(fontMetrics());

    auto* text = new QLabel(QString::fromLatin1(kAboutText), this);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(units.ToPixels(8, 7, 149, 60));

    auto* icon = new QLabel(this);
    // The size is in logical pixels: at a device pixel ratio of 2, the 32 x 32 icon covers 64 x 64
    // device pixels.
    icon->setPixmap(platform::WholePixelIcon(QImage(QStringLiteral(":/res/icons/tessaron-32.xpm")))
                        .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    // Only the corner follows the font; the size stays fixed, so a small font cannot shrink the
    // label below the icon.
    icon->setGeometry(QRect(units.ToPixels(166, 7, 20, 20).topLeft(), QSize(kIconSize, kIconSize)));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setDefault(true);
    close->setGeometry(units.ToPixels(44, 171, 29, 13));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.ToPixels(193, 189));
    close->setFocus();
}

/*
 * Places a text label, an icon and the Close button at fixed positions in dialog units, turned
 * into pixels from the dialog's font metrics, and fixes the window's size the same way.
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
    // Asking for the screen's pixel ratio gives the icon enough device pixels on a scaled display.
    icon->setPixmap(platform::WholePixelIcon(QImage(QStringLiteral(":/res/icons/tessaron-32.xpm")))
                        .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    // Only the corner follows the font; the size stays at kIconSize so that the label fits the
    // picture.
    icon->setGeometry(QRect(units.ToPixels(166, 7, 20, 20).topLeft(), QSize(kIconSize, kIconSize)));

    m_pClose = new QPushButton(QStringLiteral("&Close"), this);
    m_pClose->setDefault(true);
    m_pClose->setGeometry(units.ToPixels(44, 171, 29, 13));
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(units.ToPixels(193, 189));
    m_pClose->setFocus();
}

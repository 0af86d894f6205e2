#include "AboutDialog.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "platform/drawing/PixelArt.h"

namespace {

constexpr QSize kSizeInDialogUnits(193, 189);
constexpr int kIconSize = 32;

// The font's average character width and its height, the pixels of four by eight dialog units.
QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kAboutCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* text = new QLabel(QString::fromLatin1(kAboutText), this);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(DialogUnits(8, 7, 149, 60));

    auto* icon = new QLabel(this);
    icon->setPixmap(platform::WholePixelIcon(QImage(QStringLiteral(":/res/icons/tessaron-32.xpm")))
                        .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    icon->setGeometry(QRect(DialogUnits(166, 7, 20, 20).topLeft(), QSize(kIconSize, kIconSize)));

    m_pClose = new QPushButton(QStringLiteral("&Close"), this);
    m_pClose->setDefault(true);
    m_pClose->setGeometry(DialogUnits(44, 171, 29, 13));
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(DialogUnits(0, 0, kSizeInDialogUnits.width(), kSizeInDialogUnits.height()).size());
    m_pClose->setFocus();
}

QRect CAboutDialog::DialogUnits(int x, int y, int width, int height) const {
    const QSize base = DialogBaseUnits(font());
    const auto horizontal = [&base](int units) { return units * base.width() / 4; };
    const auto vertical = [&base](int units) { return units * base.height() / 8; };
    return {horizontal(x), vertical(y), horizontal(width), vertical(height)};
}

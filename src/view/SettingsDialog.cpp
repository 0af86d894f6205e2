#include "SettingsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <string>

#include "model/Resolution.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/QtUserPrompts.h"
#include "view/DecimalInteger.h"

namespace {

constexpr std::int32_t kStep = 100;
constexpr int kLabelWidth = 36;  // in dialog units

QPushButton* MakeButton(const QString& text, const QRect& area, QWidget& parent) {
    auto* button = new QPushButton(text, &parent);
    button->setGeometry(area);
    return button;
}

}  // namespace

CSettingsDialog::CSettingsDialog(std::int32_t* resolution, QWidget* parent)
    : QDialog(parent),
      m_spin(this),
      m_nValue(NormalizeResolution(*resolution)),
      m_pResolution(resolution) {
    setWindowTitle(QStringLiteral("Settings"));
    BuildControls();
    SetValue(m_nValue);
    m_spin.SetRange(kMinResolution, kMaxResolution);
    connect(&m_spin, &platform::UpDownControl::DeltaPos, this, &CSettingsDialog::OnDeltaposSpin);
    connect(m_pOk, &QPushButton::clicked, this, &CSettingsDialog::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_pEdit->setFocus();
}

// The controls where the dialog's layout in dialog units puts them for the dialog's font.
void CSettingsDialog::BuildControls() {
    const QString caption = QStringLiteral("&Resolution:");
    auto* label = new QLabel(caption, this);
    platform::DialogUnits units(fontMetrics());
    units.FitWidth(fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, caption).width(),
                   kLabelWidth);
    setFixedSize(units.ToPixels(145, 65));

    label->setGeometry(units.ToPixels(8, 12, kLabelWidth, 8));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setGeometry(units.ToPixels(50, 9, 40, 14));
    m_pEdit->setReadOnly(true);
    m_pEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
    label->setBuddy(m_pEdit);
    m_spin.setGeometry(units.ToPixels(109, 12, 10, 14));
    m_spin.SetBuddy(*m_pEdit);

    m_pOk = MakeButton(QStringLiteral("OK"), units.ToPixels(20, 45, 50, 14), *this);
    m_pOk->setDefault(true);
    m_pCancel = MakeButton(QStringLiteral("Cancel"), units.ToPixels(75, 45, 50, 14), *this);
    setTabOrder(m_pEdit, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
}

std::int32_t CSettingsDialog::GetValue() const {
    return ParseDecimalInteger(m_pEdit->text().toStdString()).value_or(0);
}

void CSettingsDialog::SetValue(std::int32_t value) {
    m_pEdit->setText(QString::number(value));
}

// Steps by 100 from the value shown; the bounds are tested before the step, so a value that is
// no multiple of 100 can step past them, which OK then refuses.
void CSettingsDialog::OnDeltaposSpin(platform::UpDownNotification& notification) {
    std::int32_t value = GetValue();
    if (notification.iDelta > 0) {
        if (value < kMaxResolution) {
            value += kStep;
        }
    } else if (value > kMinResolution) {
        value -= kStep;
    }
    SetValue(value);
    notification.result = 0;
}

// The caller's integer is written before the check; the caller reads it only after OK.
void CSettingsDialog::OnOK() {
    *m_pResolution = NormalizeResolution(GetValue());
    if (ReadValidValue()) {
        accept();
    }
}

bool CSettingsDialog::ReadValidValue() {
    const std::optional<std::int32_t> value = ParseDecimalInteger(m_pEdit->text().toStdString());
    if (!value) {
        Refuse("Please enter an integer.");
        return false;
    }
    m_nValue = *value;
    if (!IsValidResolution(m_nValue)) {
        Refuse("Please enter an integer between " + std::to_string(kMinResolution) + " and " +
               std::to_string(kMaxResolution) + ".");
        return false;
    }
    return true;
}

// Tells the user and gives the edit box the focus with its whole text selected.
void CSettingsDialog::Refuse(const std::string& message) {
    platform::QtUserPrompts(this).ShowMessage(message, platform::UserPrompts::Icon::Warning,
                                              platform::UserPrompts::Buttons::Ok);
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

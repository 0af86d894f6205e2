/*
 * Lets the user type an iteration limit, step it through round numbers or leave it to the zoom
 * depth, and writes the answer to the caller's IterationChoice only on OK. The constructor builds
 * the controls, fills them from that choice and then connects the signals; the order matters, as
 * the later steps use the pointers that BuildControls sets. The edit box's text holds the current
 * number, and both the up-down control and OK read it from there. The choice is kept by pointer,
 * so it must outlive the dialog.
 */
#include "IterationsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/QtUserPrompts.h"
#include "view/DecimalInteger.h"

namespace {

constexpr int kLabelWidth = 30;  // in dialog units

// The steps of the up-down control: 100, 200, 500, 1000, 2000, 5000 and so on to 1,000,000.
constexpr std::int32_t kSteps[] = {100,   200,   500,    1000,   2000,   5000,   10000,
                                   20000, 50000, 100000, 200000, 500000, 1000000};

// The step above value (or below it), or value itself at the end of the steps.
std::int32_t NextStep(std::int32_t value, bool up) {
    // The strict comparisons move a value that is itself a step on to its neighbour: 500 goes up
    // to 1000 and down to 200, while 300 goes to 500 or 200. Going up from 1000000 or down from
    // 100 finds no step.
    if (up) {
        for (const std::int32_t step : kSteps) {
            if (step > value) {
                return step;
            }
        }
        return value;
    }
    for (auto step = std::rbegin(kSteps); step != std::rend(kSteps); ++step) {
        if (*step < value) {
            return *step;
        }
    }
    return value;
}

QPushButton* MakeButton(const QString& text, const QRect& area, QWidget& parent) {
    auto* button = new QPushButton(text, &parent);
    button->setGeometry(area);
    return button;
}

}  // namespace

CIterationsDialog::CIterationsDialog(IterationChoice* choice, double side, QWidget* parent)
    : QDialog(parent), m_spin(this), m_pChoice(choice) {
    setWindowTitle(QStringLiteral("Iterations"));
    BuildControls(side);
    m_pEdit->setText(QString::number(choice->limit));
    m_pAutomatic->setChecked(choice->automatic);
    // Called directly because toggled is connected only further down, so setChecked above does not
    // bring the other controls into line.
    ShowAutomatic(choice->automatic);
    m_spin.SetRange(kMinIterationLimit, kMaxIterationLimit);
    connect(&m_spin, &platform::UpDownControl::DeltaPos, this, &CIterationsDialog::OnDeltaposSpin);
    connect(m_pAutomatic, &QCheckBox::toggled, this, &CIterationsDialog::ShowAutomatic);
    connect(m_pOk, &QPushButton::clicked, this, &CIterationsDialog::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The controls where the dialog's layout in dialog units puts them for the dialog's font.
void CIterationsDialog::BuildControls(double side) {
    const QString label = QStringLiteral("&Limit:");
    auto* limitLabel = new QLabel(label, this);
    platform::DialogUnits units(fontMetrics());
    // TextShowMnemonic keeps the ampersand out of the measured width. This comes before the first
    // ToPixels, so that all the controls are placed by the same units.
    units.FitWidth(fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, label).width(),
                   kLabelWidth);
    setFixedSize(units.ToPixels(200, 80));

    limitLabel->setGeometry(units.ToPixels(8, 12, kLabelWidth, 8));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setGeometry(units.ToPixels(44, 9, 60, 14));
    // Seven characters are just enough for 1000000, the highest step.
    m_pEdit->setMaxLength(7);
    // This keeps out everything but digits, yet accepts an empty box and knows no range, so
    // ReadValidLimit still has to check the text.
    m_pEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
    limitLabel->setBuddy(m_pEdit);
    m_spin.setGeometry(units.ToPixels(104, 9, 10, 14));
    m_spin.SetBuddy(*m_pEdit);
    m_pAutomatic = new QCheckBox(QStringLiteral("&Automatic, from the zoom depth (%1 here)")
                                     .arg(AutomaticIterationLimit(side)),
                                 this);
    m_pAutomatic->setGeometry(units.ToPixels(8, 32, 185, 10));

    m_pOk = MakeButton(QStringLiteral("OK"), units.ToPixels(42, 58, 50, 14), *this);
    m_pOk->setDefault(true);
    m_pCancel = MakeButton(QStringLiteral("Cancel"), units.ToPixels(108, 58, 50, 14), *this);
    setTabOrder(m_pEdit, m_pAutomatic);
    setTabOrder(m_pAutomatic, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
}

// While the limit is automatic the number is kept but cannot be changed.
void CIterationsDialog::ShowAutomatic(bool automatic) {
    // The box is enabled before the focus moves to it, since a disabled widget does not take the
    // focus.
    m_pEdit->setEnabled(!automatic);
    m_spin.setEnabled(!automatic);
    (automatic ? static_cast<QWidget*>(m_pAutomatic) : m_pEdit)->setFocus();
}

void CIterationsDialog::OnDeltaposSpin(platform::UpDownNotification& notification) {
    // An empty box counts as 0, so a step up gives 100 and a step down writes 0. Only the sign of
    // iDelta matters, not its size.
    const std::int32_t value = ParseDecimalInteger(m_pEdit->text().toStdString()).value_or(0);
    m_pEdit->setText(QString::number(NextStep(value, notification.iDelta > 0)));
    notification.result = 0;
}

// The automatic choice keeps the number that was there before it.
void CIterationsDialog::OnOK() {
    if (m_pAutomatic->isChecked()) {
        // The text is not read on this path, so an empty box does not keep the dialog from
        // closing.
        m_pChoice->automatic = true;
        accept();
        return;
    }
    // A refused limit skips accept(), which leaves the dialog open and the caller's choice as it
    // was.
    if (const std::optional<std::int32_t> limit = ReadValidLimit()) {
        *m_pChoice = IterationChoice{*limit, false};
        accept();
    }
}

std::optional<std::int32_t> CIterationsDialog::ReadValidLimit() {
    const std::optional<std::int32_t> value = ParseDecimalInteger(m_pEdit->text().toStdString());
    // For typed text this means an empty box: the validator admits only digits, and the longest
    // entry, 9999999, fits 32 bits.
    if (!value) {
        Refuse("Please enter an integer.");
        return std::nullopt;
    }
    if (!IsValidIterationLimit(*value)) {
        Refuse("Please enter an integer between " + std::to_string(kMinIterationLimit) + " and " +
               std::to_string(kMaxIterationLimit) + ".");
        return std::nullopt;
    }
    return value;
}

// Tells the user and gives the edit box the focus with its whole text selected.
void CIterationsDialog::Refuse(const std::string& message) {
    platform::QtUserPrompts(this).ShowMessage(message, platform::UserPrompts::Icon::Warning,
                                              platform::UserPrompts::Buttons::Ok);
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

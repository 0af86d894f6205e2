#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "model/IterationLimit.h"
#include "platform/dialogs/UpDownControl.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Iterations dialog: the limit in an edit box, which the up-down control steps through 100,
// 200, 500, 1000 and so on, and the choice of the automatic limit, which follows the zoom depth.
// OK writes the choice to the caller's and closes only for a limit in 100..1,000,000; Cancel,
// Esc and the close box write nothing.
class CIterationsDialog final : public QDialog {
    Q_OBJECT

public:
    // Shows *choice, with the automatic limit for a region of this side; *choice receives the
    // result on OK.
    CIterationsDialog(IterationChoice* choice, double side, QWidget* parent = nullptr);

    void OnOK();
    void OnDeltaposSpin(platform::UpDownNotification& notification);

private:
    void BuildControls(double side);
    void ShowAutomatic(bool automatic);
    // The edit box's limit; nothing, after telling the user why, when it is refused.
    std::optional<std::int32_t> ReadValidLimit();
    void Refuse(const std::string& message);

    platform::UpDownControl m_spin;
    IterationChoice* m_pChoice;
    QLineEdit* m_pEdit = nullptr;
    QCheckBox* m_pAutomatic = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

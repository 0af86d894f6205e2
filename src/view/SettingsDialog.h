#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/dialogs/UpDownControl.h"

class QLineEdit;
class QPushButton;

// The Settings dialog: the resolution in a read-only box that the up-down control steps by 100.
// OK writes the normalised value to the caller's integer and closes only for a value in
// 100..2000; Cancel, Esc and the close box write nothing.
class CSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // Shows the normalised value of *resolution, which receives the result on OK.
    explicit CSettingsDialog(std::int32_t* resolution, QWidget* parent = nullptr);

    void OnOK();
    void OnDeltaposSpin(platform::UpDownNotification& notification);

private:
    void BuildControls();
    // The edit box's text as an integer, 0 when it holds none.
    std::int32_t GetValue() const;
    void SetValue(std::int32_t value);
    // Reads the edit box into m_nValue; false after telling the user why it is refused.
    bool ReadValidValue();
    void Refuse(const std::string& message);

    platform::UpDownControl m_spin;
    std::int32_t m_nValue;
    std::int32_t* m_pResolution;
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs/UpDownControl.h"
#include "support/QtChildren.h"

// The controls of the Settings and Iterations dialogs, found as the user finds them: the one
// label, edit box, up-down control and check box each holds, and the OK and Cancel buttons.
inline QLabel& Label(const QDialog& dialog) {
    return OnlyChild<QLabel>(dialog);
}
inline QLineEdit& Edit(const QDialog& dialog) {
    return OnlyChild<QLineEdit>(dialog);
}
inline platform::UpDownControl& Spin(const QDialog& dialog) {
    return OnlyChild<platform::UpDownControl>(dialog);
}
// The Iterations dialog's choice of the automatic limit.
inline QCheckBox& Automatic(const QDialog& dialog) {
    return OnlyChild<QCheckBox>(dialog);
}
inline QPushButton& OkButton(const QDialog& dialog) {
    return ChildWithText<QPushButton>(dialog, QStringLiteral("OK"));
}
inline QPushButton& CancelButton(const QDialog& dialog) {
    return ChildWithText<QPushButton>(dialog, QStringLiteral("Cancel"));
}

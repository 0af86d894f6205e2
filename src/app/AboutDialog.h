#pragma once

#include <QDialog>

inline constexpr const char* kAboutCaption = "About Tessaron";
inline constexpr const char* kAboutText = "Tessaron v. 1.00 for Linux";

// The About box: the program's version beside its icon, and Close. Esc closes it as Close does.
// It is laid out in dialog units, which follow the system font, and opens over its parent.
class CAboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

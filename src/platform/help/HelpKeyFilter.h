#pragma once

#include <QObject>
#include <functional>

namespace platform {

// F1 in an open menu or in a dialog box asks for help as F1 in the main window does: the menus
// close first, and the help comes once the key's event is over.
class HelpKeyFilter final : public QObject {
    Q_OBJECT

public:
    HelpKeyFilter(std::function<void()> onHelp, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onHelp;
};

}  // namespace platform

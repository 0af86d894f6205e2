#pragma once

#include <QObject>
#include <vector>

#include "platform/commands/CommandTarget.h"

class QAction;
class QMenu;

namespace platform {

// Sends each command to the first target that handles it, in the order the targets were added.
// A command nothing handles is disabled, and a disabled command is never carried out. The
// actions bound to commands are updated when a menu opens, whenever the program is idle, and
// before a key is matched against their shortcuts.
class CommandRouter : public QObject {
    Q_OBJECT

public:
    explicit CommandRouter(QObject* parent = nullptr);

    void AddTarget(const CommandTarget& target);
    bool IsEnabled(int id) const;
    // Carries out the command when it is enabled; returns whether it ran.
    bool Execute(int id);

    // While suspended only the listed commands stay enabled.
    void Suspend(std::vector<int> stillEnabled);
    void Resume();

    void Bind(QAction& action, int id);
    void WatchMenu(QMenu& menu);
    void UpdateActions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const CommandHandler* Find(int id) const;

    std::vector<const CommandTarget*> m_targets;
    std::vector<std::pair<QAction*, int>> m_actions;
    std::vector<int> m_stillEnabled;
    bool m_bSuspended = false;
};

}  // namespace platform

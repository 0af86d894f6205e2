#pragma once

#include <map>
#include <vector>

#include "app/Commands.h"
#include "platform/commands/CommandRouter.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The window's menus, keys and tool bar, built from the command table and bound to the router.
// Every key of the table belongs to the window, whether or not its command can run then.
class CommandActions {
public:
    CommandActions(QMainWindow& window, platform::CommandRouter& router);

    // The action of a command in a menu or on the tool bar; null for the others.
    QAction* Action(CommandId id) const;
    QToolBar& ToolBar() const { return *m_pToolBar; }
    const std::vector<QMenu*>& Menus() const { return m_menus; }

private:
    QAction* MakeAction(const CommandInfo& command, QMainWindow& window);
    void AddToMenu(const CommandInfo& command, QAction& action, QMainWindow& window);
    void AddKeys(const CommandInfo& command, QMainWindow& window);
    void BuildToolBar();

    platform::CommandRouter& m_router;
    std::map<int, QAction*> m_actions;
    std::vector<QMenu*> m_menus;
    QToolBar* m_pToolBar;
};

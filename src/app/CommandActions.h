#pragma once

#include <QString>
#include <map>

#include "app/Commands.h"
#include "platform/qt/CommandRouter.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The window's menus, keys and tool bar, built from the command table and bound to the router.
class CommandActions {
public:
    CommandActions(QMainWindow& window, platform::CommandRouter& router);

    QAction* Action(CommandId id) const;
    QToolBar& ToolBar() const { return *m_pToolBar; }

private:
    QAction* MakeAction(const CommandInfo& command, QMainWindow& window);
    void AddToMenu(const CommandInfo& command, QAction& action, QMainWindow& window);
    void BuildToolBar();

    platform::CommandRouter& m_router;
    std::map<int, QAction*> m_actions;
    std::map<QString, QMenu*> m_menus;
    QToolBar* m_pToolBar;
};

#include "CommandActions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QToolBar>
#include <algorithm>

#include "platform/drawing/PixelArt.h"

namespace {

constexpr QSize kButtonImageSize(16, 15);

// A button's picture, cut from the strip that holds the eight in button order.
QIcon ButtonIcon(int button) {
    static const QImage strip(QStringLiteral(":/res/toolbar.xpm"));
    return platform::WholePixelIcon(
        strip.copy(QRect(QPoint((button - 1) * kButtonImageSize.width(), 0), kButtonImageSize)));
}

}  // namespace

CommandActions::CommandActions(QMainWindow& window, platform::CommandRouter& router)
    : m_router(router), m_pToolBar(new QToolBar(QStringLiteral("Toolbar"), &window)) {
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(kButtonImageSize);
    window.addToolBar(Qt::TopToolBarArea, m_pToolBar);
    for (const CommandInfo& command : CommandTable()) {
        if (command.menu != nullptr || command.toolBarButton != 0) {
            QAction* action = MakeAction(command, window);
            m_actions[command.id] = action;
            AddToMenu(command, *action, window);
        }
        AddKeys(command, window);
    }
    BuildToolBar();
}

QAction* CommandActions::Action(CommandId id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

// The key after the menu text's tab becomes the action's key, which the menu shows where the
// text put it and a screen reader reads as the item's key rather than as part of its name. It
// acts only in the open menu: elsewhere the window's own key carries out the command.
QAction* CommandActions::MakeAction(const CommandInfo& command, QMainWindow& window) {
    const QString text = QString::fromUtf8(command.menuText);
    auto* action = new QAction(text.section(QLatin1Char('\t'), 0, 0), &window);
    const QString key = text.section(QLatin1Char('\t'), 1, 1);
    if (!key.isEmpty()) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (command.prompt != nullptr) {
        const QString prompt = QString::fromUtf8(command.prompt);
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(prompt.section(QLatin1Char('\n'), 1, 1));
        // A button is named by its tool tip ("Zoom In"), not by the menu's "In\tF2".
        action->setIconText(action->toolTip());
    }
    if (command.help != nullptr) {
        action->setWhatsThis(QString::fromUtf8(command.help));
    }
    m_router.Bind(*action, command.id);
    return action;
}

void CommandActions::AddToMenu(const CommandInfo& command, QAction& action, QMainWindow& window) {
    if (command.menu == nullptr) {
        return;
    }
    const QString title = QString::fromUtf8(command.menu);
    const auto found = std::find_if(m_menus.begin(), m_menus.end(),
                                    [&title](const QMenu* menu) { return menu->title() == title; });
    QMenu* menu = found != m_menus.end() ? *found : nullptr;
    if (menu == nullptr) {
        menu = window.menuBar()->addMenu(title);
        m_router.WatchMenu(*menu);
        m_menus.push_back(menu);
    }
    if (command.menuSeparatorBefore) {
        menu->addSeparator();
    }
    menu->addAction(&action);
}

// A key always reaches the window's command, which runs only when it is enabled, so that no
// widget of the window ever acts on the key instead.
void CommandActions::AddKeys(const CommandInfo& command, QMainWindow& window) {
    for (const char* key : command.keys) {
        if (key != nullptr) {
            const CommandId id = command.id;
            new QShortcut(QKeySequence(QString::fromLatin1(key)), &window,
                          [this, id] { m_router.Execute(id); });
        }
    }
}

// The buttons go in their own order, which is not the menus'.
void CommandActions::BuildToolBar() {
    std::vector<const CommandInfo*> buttons;
    for (const CommandInfo& command : CommandTable()) {
        if (command.toolBarButton != 0) {
            buttons.push_back(&command);
        }
    }
    std::sort(buttons.begin(), buttons.end(), [](const CommandInfo* a, const CommandInfo* b) {
        return a->toolBarButton < b->toolBarButton;
    });
    for (const CommandInfo* command : buttons) {
        if (command->toolBarGapBefore) {
            m_pToolBar->addSeparator();
        }
        QAction* action = m_actions.at(command->id);
        action->setIcon(ButtonIcon(command->toolBarButton));
        action->setIconVisibleInMenu(false);
        m_pToolBar->addAction(action);
    }
}

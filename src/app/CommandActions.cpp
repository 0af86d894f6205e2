#include "CommandActions.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <vector>

namespace {

// The picture of each tool-bar button, from the desktop theme or else the style.
QIcon ButtonIcon(int button) {
    struct Picture {
        const char* themeName;
        QStyle::StandardPixmap fallback;
    };
    static constexpr Picture kPictures[] = {
        {"document-new", QStyle::SP_FileIcon},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"edit-copy", QStyle::SP_FileDialogDetailedView},
        {"zoom-in", QStyle::SP_ArrowDown},
        {"zoom-out", QStyle::SP_ArrowUp},
        {"document-print", QStyle::SP_ComputerIcon},
        {"help-about", QStyle::SP_MessageBoxQuestion},
    };
    const Picture& picture = kPictures[button - 1];
    return QIcon::fromTheme(QString::fromLatin1(picture.themeName),
                            QApplication::style()->standardIcon(picture.fallback));
}

}  // namespace

CommandActions::CommandActions(QMainWindow& window, platform::CommandRouter& router)
    : m_router(router), m_pToolBar(window.addToolBar(QStringLiteral("Toolbar"))) {
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    for (const CommandInfo& command : CommandTable()) {
        QAction* action = MakeAction(command, window);
        m_actions[command.id] = action;
        AddToMenu(command, *action, window);
    }
    BuildToolBar();
}

QAction* CommandActions::Action(CommandId id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

QAction* CommandActions::MakeAction(const CommandInfo& command, QMainWindow& window) {
    auto* action = new QAction(&window);
    const QString text = QString::fromUtf8(command.menuText ? command.menuText : command.name);
    action->setText(text.section(QLatin1Char('\t'), 0, 0));
    QList<QKeySequence> keys;
    for (const char* key : command.keys) {
        if (key != nullptr) {
            keys.append(QKeySequence(QString::fromLatin1(key)));
        }
    }
    action->setShortcuts(keys);
    if (command.prompt != nullptr) {
        const QString prompt = QString::fromUtf8(command.prompt);
        action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
        action->setToolTip(prompt.section(QLatin1Char('\n'), 1, 1));
    }
    // The keys work while the menu bar is hidden too.
    window.addAction(action);
    m_router.Bind(*action, command.id);
    return action;
}

void CommandActions::AddToMenu(const CommandInfo& command, QAction& action, QMainWindow& window) {
    if (command.menu == nullptr) {
        return;
    }
    const QString title = QString::fromUtf8(command.menu);
    QMenu*& menu = m_menus[title];
    if (menu == nullptr) {
        menu = window.menuBar()->addMenu(title);
        m_router.WatchMenu(*menu);
    }
    if (command.menuSeparatorBefore) {
        menu->addSeparator();
    }
    menu->addAction(&action);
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
        m_pToolBar->addAction(action);
    }
}

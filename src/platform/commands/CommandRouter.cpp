#include "CommandRouter.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <algorithm>

namespace platform {

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
    // Just before the event loop waits: the idle moment at which the bars are brought up to date.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CommandRouter::UpdateActions);
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

// A key is offered for overriding before the shortcuts are looked up: the moment to make sure
// that a shortcut's action is enabled exactly when its command is.
bool CommandRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        UpdateActions();
    }
    return QObject::eventFilter(watched, event);
}

// A new target may enable commands that had no handler.
void CommandRouter::AddTarget(const CommandTarget& target) {
    m_targets.push_back(&target);
    UpdateActions();
}

const CommandHandler* CommandRouter::Find(int id) const {
    for (const CommandTarget* target : m_targets) {
        for (const CommandHandler& handler : target->CommandHandlers()) {
            if (handler.id == id) {
                return &handler;
            }
        }
    }
    return nullptr;
}

bool CommandRouter::IsEnabled(int id) const {
    if (m_bSuspended &&
        std::find(m_stillEnabled.begin(), m_stillEnabled.end(), id) == m_stillEnabled.end()) {
        return false;
    }
    const CommandHandler* handler = Find(id);
    return handler != nullptr && (!handler->isEnabled || handler->isEnabled());
}

bool CommandRouter::Execute(int id) {
    if (!IsEnabled(id)) {
        return false;
    }
    Find(id)->run();
    return true;
}

void CommandRouter::Suspend(std::vector<int> stillEnabled) {
    m_stillEnabled = std::move(stillEnabled);
    m_bSuspended = true;
    UpdateActions();
}

void CommandRouter::Resume() {
    m_bSuspended = false;
    UpdateActions();
}

void CommandRouter::Bind(QAction& action, int id) {
    m_actions.emplace_back(&action, id);
    action.setEnabled(IsEnabled(id));
    connect(&action, &QAction::triggered, this, [this, id] { Execute(id); });
    connect(&action, &QObject::destroyed, this, [this, &action] {
        std::erase_if(m_actions, [&action](const auto& bound) { return bound.first == &action; });
    });
}

void CommandRouter::WatchMenu(QMenu& menu) {
    connect(&menu, &QMenu::aboutToShow, this, &CommandRouter::UpdateActions);
}

void CommandRouter::UpdateActions() {
    for (const auto& [action, id] : m_actions) {
        action->setEnabled(IsEnabled(id));
    }
}

}  // namespace platform

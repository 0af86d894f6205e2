/*
 * Keeps the recent-document entries of a menu in step with a list. The constructor adds the
 * command handlers to the frame's router, finds the menu through the action that already exists
 * for the first entry, and inserts the other entries after it. From then on each opening of the
 * menu rereads the list, which is held by reference and must outlive these callbacks.
 */
#include "RecentFileMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "app/MainFrame.h"

namespace {

constexpr std::array<CommandId, 4> kEntries{ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3,
                                            ID_FILE_MRU_FILE4};

}  // namespace

RecentFileMenu::RecentFileMenu(CMainFrame& frame, platform::RecentFileList& list, OpenEntry open)
    : QObject(&frame), m_list(list) {
    for (std::size_t index = 0; index < kEntries.size(); ++index) {
        // The size is read at each call, not captured: with two documents, indexes 0 and 1 give
        // true, 2 and 3 false.
        m_handlers[index] = {kEntries[index], [open, index] { open(index); },
                             [this, index] { return index < m_list.GetSize(); }};
    }
    frame.Router().AddTarget(*this);
    QAction* placeholder = frame.Actions().Action(kEntries[0]);
    QMenu* menu = placeholder != nullptr && !placeholder->associatedObjects().isEmpty()
                      ? qobject_cast<QMenu*>(placeholder->associatedObjects().constFirst())
                      : nullptr;
    // Without a menu m_actions stays all null, so a later Update skips every entry.
    if (menu == nullptr) {
        return;
    }
    // The later entries follow the placeholder in its menu, with the same prompt.
    m_actions[0] = placeholder;
    m_strPlaceholder = placeholder->text();
    // When the placeholder is last, value() gives null and insertAction appends; inserting each
    // entry before the same action keeps them in order.
    QAction* next = menu->actions().value(menu->actions().indexOf(placeholder) + 1);
    for (std::size_t index = 1; index < kEntries.size(); ++index) {
        m_actions[index] = new QAction(&frame);
        m_actions[index]->setStatusTip(placeholder->statusTip());
        m_actions[index]->setWhatsThis(placeholder->whatsThis());
        frame.Router().Bind(*m_actions[index], kEntries[index]);
        menu->insertAction(next, m_actions[index]);
    }
    connect(menu, &QMenu::aboutToShow, this, &RecentFileMenu::Update);
    Update();
}

void RecentFileMenu::Update() {
    const std::string currentDirectory = QFile::encodeName(QDir::currentPath()).toStdString();
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        QAction* action = m_actions[index];
        if (action == nullptr) {
            continue;
        }
        const bool used = index < m_list.GetSize();
        action->setVisible(used || index == 0);
        action->setText(used ? QFile::decodeName(QByteArray::fromStdString(
                                   m_list.GetMenuText(index, currentDirectory)))
                             : m_strPlaceholder);
    }
}

#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <span>

#include "platform/commands/CommandTarget.h"
#include "platform/document/RecentFileList.h"

class CMainFrame;
class QAction;

// The recent-file entries of the File menu: "&1 " to "&4 " and each document's display name in
// place of the grayed "Recent File" placeholder while the list holds documents.
class RecentFileMenu final : public QObject, public platform::CommandTarget {
    Q_OBJECT

public:
    using OpenEntry = std::function<void(std::size_t index)>;

    RecentFileMenu(CMainFrame& frame, platform::RecentFileList& list, OpenEntry open);

    std::span<const platform::CommandHandler> CommandHandlers() const override {
        return m_handlers;
    }
    // Brings the entries' texts up to date; the menu does so each time it opens.
    void Update();

private:
    platform::RecentFileList& m_list;
    std::array<QAction*, 4> m_actions{};
    std::array<platform::CommandHandler, 4> m_handlers;
    QString m_strPlaceholder;  // "Recent File", shown grayed while the list is empty
};

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace platform {

inline constexpr const char* kHelpLaunchFailed = "Failed to launch help.";

// The folders that may hold the help pages, named after the executable: beside it, then in
// the data folder of the installation it belongs to, then in the desktop's data folders.
QStringList HelpFolders();

// The topics page in the first folder that has it; empty when none does.
QString FindHelpTopics(const QStringList& folders);

// Opens the topics page in the user's browser through the desktop's opener, xdg-open, which
// runs under owner. onFailure runs at once when there is no page, and later when the opener
// cannot be started or reports that it could not open the page.
void OpenHelpTopics(const QStringList& folders, QObject& owner,
                    const std::function<void()>& onFailure);

}  // namespace platform

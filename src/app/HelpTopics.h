#pragma once

#include <QString>
#include <QStringList>

class QObject;

inline constexpr const char* kHelpLaunchFailed = "Failed to launch help.";

// The folders that may hold the help pages, named after the executable: beside it, then in
// the data folder of the installation it belongs to, then in the desktop's data folders.
QStringList HelpFolders();

// The topics page in the first folder that has it; empty when none does.
QString FindHelpTopics(const QStringList& folders);

// Opens the topics page in the user's browser; false when there is no page or no browser.
bool OpenHelpTopics(const QStringList& folders);

/*
 * Looks for the help start page in a list of folders, where the first hit wins, and passes it to
 * the desktop to open.
 */
#include "HelpTopics.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr const char* kTopicsPage = "index.html";

}  // namespace

QStringList HelpFolders() {
    const QString appDir = QCoreApplication::applicationDirPath();
    // Only the last suffix is dropped, so tessaron.exe gives tessaron; renaming the executable
    // changes the folders searched below.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QStringList folders{appDir + QStringLiteral("/help"),
                        appDir + QStringLiteral("/../share/") + name + QStringLiteral("/help")};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + QLatin1Char('/') + name + QStringLiteral("/help");
    }
    return folders;
}

QString FindHelpTopics(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QFileInfo page(QDir(folder), QString::fromLatin1(kTopicsPage));
        // A directory of that name or an unreadable page is passed over, and the search goes on to
        // the next folder.
        if (page.isFile() && page.isReadable()) {
            return QDir::cleanPath(page.absoluteFilePath());
        }
    }
    return {};
}

// The desktop's opener reports success even for a missing file, so the page is looked up first.
bool OpenHelpTopics(const QStringList& folders) {
    const QString page = FindHelpTopics(folders);
    // An empty path ends the test before the opener is called.
    return !page.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

#include "HelpTopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

constexpr const char* kTopicsPage = "index.html";

}  // namespace

QStringList HelpFolders() {
    const QString appDir = QCoreApplication::applicationDirPath();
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
        if (page.isFile() && page.isReadable()) {
            return QDir::cleanPath(page.absoluteFilePath());
        }
    }
    return {};
}

// The opener is run rather than left to Qt, which reports only whether it started: its exit
// status tells whether a browser took the page. It may stay running as long as the browser it
// started; at exit only the opener ends, not the browser.
void OpenHelpTopics(const QStringList& folders, QObject& owner,
                    const std::function<void()>& onFailure) {
    const QString page = FindHelpTopics(folders);
    if (page.isEmpty()) {
        onFailure();
        return;
    }
    auto* const opener = new QProcess(&owner);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, onFailure](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             onFailure();
                             opener->deleteLater();
                         }
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, onFailure](int status, QProcess::ExitStatus how) {
                         if (how != QProcess::NormalExit || status != 0) {
                             onFailure();
                         }
                         opener->deleteLater();
                     });
    opener->start(QStringLiteral("xdg-open"), {page});
}

}  // namespace platform

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/DesktopFiles.h"

namespace platform {

// The user's own XDG folders, $XDG_DATA_HOME and $XDG_CONFIG_HOME, and the system's data
// folders, $XDG_DATA_DIRS, or their defaults.
struct DesktopFolders {
    QString dataHome;
    QString configHome;
    QStringList dataDirs = {};

    static DesktopFolders FromEnvironment();
};

// Makes the document type known to the desktop in the user's folders: the MIME type, the
// desktop entry, the icons, and the default application where the user has chosen none.
class DesktopRegistration {
public:
    DesktopRegistration(DesktopType type, DesktopFolders folders)
        : m_type(std::move(type)), m_folders(std::move(folders)) {}

    // Writes what differs from what is there; the first entry that cannot be written ends it
    // quietly. The desktop's caches are refreshed in the background when anything changed. Where
    // the installed entry and MIME package already say what would be written, the user's own
    // copies are removed instead, since they would only hide the installed ones. The icons, costly
    // to make, are asked for only when they are to be written: not while the files the same
    // program file wrote last are there as it wrote them.
    void Register(const QString& program, const std::function<DesktopIcons()>& icons) const;
    // Removes all of it, and this program's lines from mimeapps.list, and waits for the
    // desktop's caches; false when something of it could not be removed.
    bool Unregister() const;
    // Lets the desktop's cache tools still running finish, each within its time, so that the
    // program's end does not cut them short.
    static void WaitForCacheTools();

    QString DesktopEntryPath() const;
    QString MimePackagePath() const;
    // Without a home there are no user folders, and nothing is written or removed.
    bool HasUserFolders() const {
        return !m_folders.dataHome.isEmpty() && !m_folders.configHome.isEmpty();
    }
    QString MimeAppsListPath() const;
    QString LauncherPath() const;
    // What the icons were written by and what they held: the program's path, size and time,
    // and a digest of each icon file.
    QString IconRecordPath() const;

private:
    QString DesktopEntryPathIn(const QString& dataFolder) const;
    QString MimePackagePathIn(const QString& dataFolder) const;
    QString IconsFolder() const;
    bool IsInstalledFor(const QString& program) const;
    bool RemoveUserCopies() const;
    bool PatternTakenElsewhere() const;
    bool WriteIcons(const QString& program, const std::function<DesktopIcons()>& icons,
                    bool& changed) const;
    bool IconsAsRecorded(const std::string& record) const;
    bool WriteLauncher(const QString& program, QString& execProgram, bool& changed) const;
    bool WriteDefaultApplication(bool& changed) const;
    bool RemoveDefaultApplication() const;
    // Whether anything RemoveUserCopies removes is there.
    bool HasUserCopies() const;
    QStringList UserCopies() const;
    QStringList IconFiles() const;
    void RefreshCaches() const;

    DesktopType m_type;
    DesktopFolders m_folders;
};

}  // namespace platform

#include "DesktopRegistration.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/desktop/MimeAppsList.h"
#include "platform/desktop/MimeGlobs.h"
#include "platform/files/FileIO.h"
#include "platform/process/UserFolders.h"

namespace platform {
namespace {

// Empty when the user has no home, so that nothing is written under the root folder.
QString FolderOrDefault(const char* variable, const char* underHome) {
    return QFile::decodeName(QByteArray::fromStdString(UserFolder(variable, underHome)));
}

std::string LocalName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The file's bytes, empty when there is none; nothing when something else is there (a named
// pipe, a folder) or it cannot be read, which is then left alone.
std::optional<std::string> ReadIfFile(const QString& path) {
    std::vector<std::uint8_t> bytes;
    const FileError error = ReadFileBytes(LocalName(path), bytes);
    if (error != FileError::None && error != FileError::NotFound) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

// Writes the file whole or not at all; an unchanged file is left alone, and so is anything at
// the path that is not a regular file.
bool WriteIfChanged(const QString& path, const std::string& content, bool& changed) {
    const std::optional<std::string> old = ReadIfFile(path);
    if (old == content) {
        return true;
    }
    if (!old || !SaveDesktopFile(path, content)) {
        return false;
    }
    changed = true;
    return true;
}

// The icons a program draws change only with the program, its file's path, size and time, and
// their names with the type.
std::string ProgramStamp(const QString& program, const DesktopType& type) {
    const QFileInfo file(program);
    return "icons " + type.appId + ' ' + MimeIconName(type) + ' ' + std::to_string(file.size()) +
           ' ' + std::to_string(file.lastModified().toMSecsSinceEpoch()) + ' ' +
           LocalName(program) + '\n';
}

std::string Digest(const std::string& content) {
    return QCryptographicHash::hash(QByteArrayView(content.data(), std::ssize(content)),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A file or a link, as the registration writes; anything else at its paths is not ours.
bool IsFileOrLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

// Removes a file or a link; anything else at the path stays. True when one was removed.
bool RemoveIfFile(const QString& path) {
    return IsFileOrLink(path) && QFile::remove(path);
}

// The desktop's tools take a moment at most; one that takes longer is stopped, since its caches
// are rebuilt on the next change.
constexpr int kToolMilliseconds = 2000;
constexpr const char* kToolName = "desktop cache tool";

// Whether anything in the folder or below is a named pipe, a socket or a device (or a link to
// one): a tool that opened it could wait for ever.
bool HoldsSpecialFiles(const QString& folder) {
    QDirIterator entries(folder, QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        if (entries.nextFileInfo().exists()) {  // not a broken link
            return true;
        }
    }
    return false;
}

// Starts a tool in the background as a child of the application, its output discarded; it is
// stopped when it has not ended in time.
void StartTool(const QString& path, const QStringList& arguments) {
    auto* process = new QProcess(qApp);
    process->setObjectName(QString::fromLatin1(kToolName));
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](auto error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    QTimer::singleShot(kToolMilliseconds, process, &QProcess::kill);
    process->start(path, arguments);
}

}  // namespace

DesktopFolders DesktopFolders::FromEnvironment() {
    QStringList dataDirs;
    for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(':')) {
        if (QDir::isAbsolutePath(folder)) {
            dataDirs.push_back(folder);
        }
    }
    if (dataDirs.isEmpty()) {
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    }
    return {FolderOrDefault("XDG_DATA_HOME", "/.local/share"),
            FolderOrDefault("XDG_CONFIG_HOME", "/.config"), dataDirs};
}

QString DesktopRegistration::DesktopEntryPath() const {
    return DesktopEntryPathIn(m_folders.dataHome);
}

QString DesktopRegistration::MimePackagePath() const {
    return MimePackagePathIn(m_folders.dataHome);
}

QString DesktopRegistration::DesktopEntryPathIn(const QString& dataFolder) const {
    return dataFolder + QStringLiteral("/applications/") +
           QString::fromStdString(DesktopId(m_type));
}

QString DesktopRegistration::MimePackagePathIn(const QString& dataFolder) const {
    return dataFolder + QStringLiteral("/mime/packages/") + QString::fromStdString(m_type.appId) +
           QStringLiteral(".xml");
}

QString DesktopRegistration::MimeAppsListPath() const {
    return m_folders.configHome + QStringLiteral("/mimeapps.list");
}

QString DesktopRegistration::LauncherPath() const {
    return m_folders.dataHome + '/' + QString::fromStdString(m_type.appId) + '/' +
           QString::fromStdString(m_type.appName).toLower();
}

QString DesktopRegistration::IconRecordPath() const {
    return m_folders.dataHome + '/' + QString::fromStdString(m_type.appId) +
           QStringLiteral("/icons.sha256");
}

QString DesktopRegistration::IconsFolder() const {
    return m_folders.dataHome + QStringLiteral("/icons");
}

void DesktopRegistration::Register(const QString& program,
                                   const std::function<DesktopIcons()>& icons) const {
    if (!HasUserFolders()) {
        return;
    }
    if (IsInstalledFor(program)) {
        if (RemoveUserCopies()) {
            RefreshCaches();
        }
        return;
    }
    bool changed = false;
    QString execProgram;
    const bool written =
        WriteIfChanged(MimePackagePath(), MimePackageText(m_type, !PatternTakenElsewhere()),
                       changed) &&
        WriteIcons(program, icons, changed) && WriteLauncher(program, execProgram, changed) &&
        WriteIfChanged(DesktopEntryPath(), DesktopEntryText(m_type, LocalName(execProgram)),
                       changed) &&
        WriteDefaultApplication(changed);
    (void)written;  // a failure skips the remaining entries and nothing more
    if (changed) {
        RefreshCaches();
    }
}

// The desktop takes the first entry of the name along the installed folders; it serves when it
// starts this very program, as the user's own copy would, and the MIME package beside it is
// the one an installation writes.
bool DesktopRegistration::IsInstalledFor(const QString& program) const {
    for (const QString& folder : m_folders.dataDirs) {
        const std::optional<std::string> installed = ReadIfFile(DesktopEntryPathIn(folder));
        if (QDir::cleanPath(folder) == QDir::cleanPath(m_folders.dataHome) || !installed ||
            installed->empty()) {
            continue;
        }
        return *installed == DesktopEntryText(m_type, LocalName(program)) &&
               ReadIfFile(MimePackagePathIn(folder)) == MimePackageText(m_type, true);
    }
    return false;
}

// Another type that claims the pattern keeps it: the desktop would otherwise give that
// program's files to this one.
bool DesktopRegistration::PatternTakenElsewhere() const {
    for (const QString& folder : QStringList{m_folders.dataHome} + m_folders.dataDirs) {
        for (const char* name : {"/mime/globs2", "/mime/globs"}) {
            const std::optional<std::string> globs = ReadIfFile(folder + QLatin1String(name));
            if (globs && GlobTakenByAnotherType(*globs, m_type.pattern, m_type.mimeType)) {
                return true;
            }
        }
    }
    return false;
}

// The record of what was written is itself no registration file: it changes nothing the
// desktop reads, and where it cannot be written, the next start only draws the icons again.
bool DesktopRegistration::WriteIcons(const QString& program,
                                     const std::function<DesktopIcons()>& icons,
                                     bool& changed) const {
    std::string record = ProgramStamp(program, m_type);
    if (IconsAsRecorded(record)) {
        return true;
    }
    const bool written =
        WriteThemeIcons(IconsFolder(), m_type, icons(),
                        [&changed, &record](const QString& path, const std::string& content) {
                            record += Digest(content) + ' ' + LocalName(path) + '\n';
                            return WriteIfChanged(path, content, changed);
                        });
    if (written) {
        SaveDesktopFile(IconRecordPath(), record);
    }
    return written;
}

// Whether the record names this program and every icon file holds what it held when written.
bool DesktopRegistration::IconsAsRecorded(const std::string& stamp) const {
    const std::optional<std::string> record = ReadIfFile(IconRecordPath());
    if (!record || !record->starts_with(stamp)) {
        return false;
    }
    std::istringstream lines(record->substr(stamp.size()));
    std::string digest;
    std::string path;
    while (lines >> digest && std::getline(lines >> std::ws, path)) {
        const std::optional<std::string> icon = ReadIfFile(QFile::decodeName(path.c_str()));
        if (!icon || icon->empty() || Digest(*icon) != digest) {
            return false;
        }
    }
    return lines.eof();
}

// Some launchers split the Exec line at every blank, quotes or not: a program whose path needs
// quotes is started through a link whose path needs none, where there can be one.
bool DesktopRegistration::WriteLauncher(const QString& program, QString& execProgram,
                                        bool& changed) const {
    const QString link = LauncherPath();
    execProgram = program;
    if (!ExecArgumentNeedsQuotes(LocalName(program)) || ExecArgumentNeedsQuotes(LocalName(link))) {
        RemoveIfFile(link);
        return true;
    }
    if (QFileInfo(link).symLinkTarget() != QFileInfo(program).absoluteFilePath()) {
        RemoveIfFile(link);
        if (!QDir().mkpath(QFileInfo(link).path()) || !QFile::link(program, link)) {
            return false;
        }
        changed = true;
    }
    execProgram = link;
    return true;
}

bool DesktopRegistration::WriteDefaultApplication(bool& changed) const {
    const std::optional<std::string> text = ReadIfFile(MimeAppsListPath());
    if (!text) {
        return false;
    }
    const std::string updated = WithDefaultApplication(*text, m_type.mimeType, DesktopId(m_type));
    return updated == *text || WriteIfChanged(MimeAppsListPath(), updated, changed);
}

// The files the registration puts in the user's folders: the icons only as far as they are
// there, in whatever size.
QStringList DesktopRegistration::UserCopies() const {
    return QStringList{MimePackagePath(), DesktopEntryPath(), LauncherPath(), IconRecordPath()} +
           IconFiles();
}

// True when there was anything to remove.
bool DesktopRegistration::RemoveUserCopies() const {
    bool removed = false;
    for (const QString& path : UserCopies()) {
        removed = RemoveIfFile(path) || removed;
    }
    QDir().rmdir(QFileInfo(LauncherPath()).path());
    return removed;
}

// The program ends after /Unregister, so it waits for the caches here.
bool DesktopRegistration::Unregister() const {
    if (!HasUserFolders()) {
        return true;
    }
    RemoveUserCopies();
    const bool defaultRemoved = RemoveDefaultApplication();
    RefreshCaches();
    WaitForCacheTools();
    return defaultRemoved && !HasUserCopies();
}

bool DesktopRegistration::HasUserCopies() const {
    return std::ranges::any_of(UserCopies(), IsFileOrLink);
}

// Takes this program out of mimeapps.list, and the file away when nothing else was in it. A
// link to a file kept elsewhere stays, and that file is emptied. False when its lines stay.
bool DesktopRegistration::RemoveDefaultApplication() const {
    const std::optional<std::string> text = ReadIfFile(MimeAppsListPath());
    if (!text) {
        return true;
    }
    const std::string updated = WithoutApplication(*text, m_type.mimeType, DesktopId(m_type));
    if (updated == *text) {
        return true;
    }
    if (updated.empty() && !QFileInfo(MimeAppsListPath()).isSymLink()) {
        return RemoveIfFile(MimeAppsListPath());
    }
    bool changed = false;
    return WriteIfChanged(MimeAppsListPath(), updated, changed);
}

// The program's and the document's icons there are, in every size folder of the theme.
QStringList DesktopRegistration::IconFiles() const {
    const QDir theme(IconsFolder() + QStringLiteral("/hicolor"));
    const QString program = QString::fromStdString(m_type.appId) + QStringLiteral(".png");
    const QString document = QString::fromStdString(MimeIconName(m_type)) + QStringLiteral(".png");
    QStringList files;
    for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& icon : {size + QStringLiteral("/apps/") + program,
                                    size + QStringLiteral("/mimetypes/") + document}) {
            if (IsFileOrLink(theme.filePath(icon))) {
                files << theme.filePath(icon);
            }
        }
    }
    return files;
}

void DesktopRegistration::WaitForCacheTools() {
    for (QProcess* process : qApp->findChildren<QProcess*>(QString::fromLatin1(kToolName))) {
        process->waitForFinished(kToolMilliseconds);
    }
}

// The tools of an earlier refresh finish first, so that no older cache replaces a newer one. A
// tool is not run on a folder holding a pipe or a device, which would hold it up.
void DesktopRegistration::RefreshCaches() const {
    WaitForCacheTools();
    const std::pair<QString, QStringList> tools[] = {
        {QStringLiteral("update-mime-database"), {m_folders.dataHome + "/mime"}},
        {QStringLiteral("update-desktop-database"), {m_folders.dataHome + "/applications"}},
        {QStringLiteral("gtk-update-icon-cache"), {"-f", "-t", "-q", IconsFolder() + "/hicolor"}},
    };
    for (const auto& [tool, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (!path.isEmpty() && !HoldsSpecialFiles(arguments.back())) {
            StartTool(path, arguments);
        }
    }
}

}  // namespace platform

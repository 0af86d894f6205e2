/*
 * Enters the program in the user's desktop folders and takes it out again. Register writes the
 * MIME package, the icons, the launcher link, the desktop entry and the default application in
 * that order and stops at the first step that fails. The steps share one changed flag, and the
 * desktop's caches are rebuilt only when it is set. Unregister builds its paths with the same
 * methods, so that it finds what Register wrote, and rebuilds the caches unconditionally.
 */
#include "DesktopRegistration.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <utility>

#include "platform/core/MimeAppsList.h"

namespace platform {
namespace {

// An unset, empty or relative value counts as no value. The fallback must start with a slash, as
// it is appended to the home folder: /home/u and /.config give /home/u/.config.
QString FolderOrDefault(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

// A file that cannot be opened reads the same as an empty one, so a caller that must tell them
// apart checks for existence itself.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file whole or not at all; an unchanged file is left alone.
bool WriteIfChanged(const QString& path, const QByteArray& content, bool& changed) {
    // Without the check for existence, a missing file and empty content would compare equal and
    // the file would never be created.
    if (QFileInfo::exists(path) && ReadAll(path) == content) {
        return true;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    // QSaveFile writes to a temporary file that replaces the target only on commit, so an early
    // return leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        return false;
    }
    // The flag is only ever raised here, so one variable can gather the result of several calls.
    changed = true;
    return true;
}

// Encodes in memory, so that WriteIfChanged can compare the bytes with the file on disk first.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The desktop's tools take a moment at most; one that takes longer is stopped, since its caches
// are rebuilt on the next change.
constexpr int kToolMilliseconds = 2000;

// Starts all the tools before waiting for any, so that they run side by side. A tool still running
// at the end is killed when its QProcess is destroyed.
void RunIfInstalled(const std::vector<std::pair<QString, QStringList>>& tools) {
    std::vector<std::unique_ptr<QProcess>> running;
    for (const auto& [tool, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty()) {
            continue;
        }
        running.push_back(std::make_unique<QProcess>());
        running.back()->setStandardOutputFile(QProcess::nullDevice());
        running.back()->setStandardErrorFile(QProcess::nullDevice());
        running.back()->start(path, arguments);
    }
    // One deadline covers all the tools together: when the first takes 1500 ms, the others have
    // 500 ms left.
    QDeadlineTimer deadline(kToolMilliseconds);
    for (const std::unique_ptr<QProcess>& process : running) {
        process->waitForFinished(static_cast<int>(deadline.remainingTime()));
    }
}

}  // namespace

DesktopFolders DesktopFolders::FromEnvironment() {
    return {FolderOrDefault("XDG_DATA_HOME", QStringLiteral("/.local/share")),
            FolderOrDefault("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
}

QString DesktopRegistration::DesktopEntryPath() const {
    return m_folders.dataHome + QStringLiteral("/applications/") +
           QString::fromStdString(DesktopId(m_type));
}

QString DesktopRegistration::MimePackagePath() const {
    return m_folders.dataHome + QStringLiteral("/mime/packages/") +
           QString::fromStdString(m_type.appId) + QStringLiteral(".xml");
}

QString DesktopRegistration::MimeAppsListPath() const {
    return m_folders.configHome + QStringLiteral("/mimeapps.list");
}

// The link lies in a folder of its own, named after the application's id, which Unregister removes
// when it is empty.
QString DesktopRegistration::LauncherPath() const {
    return m_folders.dataHome + '/' + QString::fromStdString(m_type.appId) + '/' +
           QString::fromStdString(m_type.appName).toLower();
}

// The size fills both halves of the folder name: 48 with the context "apps" gives
// icons/hicolor/48x48/apps/ and the name with .png.
QString DesktopRegistration::IconPath(const char* context, const QString& name, int size) const {
    return QStringLiteral("%1/icons/hicolor/%2x%2/%3/%4.png")
        .arg(m_folders.dataHome)
        .arg(size)
        .arg(QLatin1String(context), name);
}

void DesktopRegistration::Register(const QString& program, const DesktopIcons& icons) const {
    bool changed = false;
    QString execProgram;
    // The order matters: WriteLauncher sets execProgram, which the text of the desktop entry
    // needs, and the entry is written before it is named as the default application.
    const bool written =
        WriteIfChanged(MimePackagePath(), QByteArray::fromStdString(MimePackageText(m_type)),
                       changed) &&
        WriteIcons(icons, changed) && WriteLauncher(program, execProgram, changed) &&
        WriteIfChanged(DesktopEntryPath(),
                       QByteArray::fromStdString(
                           DesktopEntryText(m_type, QFile::encodeName(execProgram).toStdString())),
                       changed) &&
        WriteDefaultApplication(changed);
    (void)written;  // a failure skips the remaining entries and nothing more
    // This is reached after a failure too, since the files written before it still have to get
    // into the caches. A run that changes nothing starts no tools.
    if (changed) {
        RefreshCaches();
    }
}

bool DesktopRegistration::WriteIcons(const DesktopIcons& icons, bool& changed) const {
    const auto write = [&](const std::vector<QImage>& images, const char* context,
                           const QString& name) {
        for (const QImage& image : images) {
            // An icon the program lacks is left out; the desktop shows its own in its place.
            if (image.isNull() || image.width() != image.height()) {
                continue;
            }
            // The image's own width picks the size folder, which is why only square images get
            // this far.
            if (!WriteIfChanged(IconPath(context, name, image.width()), Png(image), changed)) {
                return false;
            }
        }
        return true;
    };
    return write(icons.program, "apps", QString::fromStdString(m_type.appId)) &&
           write(icons.document, "mimetypes", QString::fromStdString(MimeIconName(m_type)));
}

// Some launchers split the Exec line at every blank, quotes or not: a program whose path needs
// quotes is started through a link whose path needs none, where there can be one.
bool DesktopRegistration::WriteLauncher(const QString& program, QString& execProgram,
                                        bool& changed) const {
    const QString link = LauncherPath();
    execProgram = program;
    // When no link is needed, or the link would need quotes itself, the entry starts the program
    // directly and a link from an earlier run is removed.
    if (!ExecArgumentNeedsQuotes(QFile::encodeName(program).toStdString()) ||
        ExecArgumentNeedsQuotes(QFile::encodeName(link).toStdString())) {
        QFile::remove(link);
        return true;
    }
    // A path that is no link has an empty target, so a missing link and one that points elsewhere
    // are both made anew.
    if (QFileInfo(link).symLinkTarget() != QFileInfo(program).absoluteFilePath()) {
        // QFile::link does not replace an existing file, so the old link has to go first.
        QFile::remove(link);
        if (!QDir().mkpath(QFileInfo(link).path()) || !QFile::link(program, link)) {
            return false;
        }
        changed = true;
    }
    execProgram = link;
    return true;
}

bool DesktopRegistration::WriteDefaultApplication(bool& changed) const {
    const std::string text = ReadAll(MimeAppsListPath()).toStdString();
    const std::string updated = WithDefaultApplication(text, m_type.mimeType, DesktopId(m_type));
    return updated == text ||
           WriteIfChanged(MimeAppsListPath(), QByteArray::fromStdString(updated), changed);
}

void DesktopRegistration::Unregister() const {
    QFile::remove(MimePackagePath());
    QFile::remove(DesktopEntryPath());
    QFile::remove(LauncherPath());
    // rmdir removes only an empty folder, so the launcher must be gone before it, and a folder
    // with other files in it stays.
    QDir().rmdir(QFileInfo(LauncherPath()).path());
    RemoveIcons();
    const QString list = MimeAppsListPath();
    if (QFileInfo::exists(list)) {
        const std::string text = ReadAll(list).toStdString();
        const std::string updated = WithoutApplication(text, m_type.mimeType, DesktopId(m_type));
        // WriteIfChanged needs the flag, but its value is not used, as the caches are rebuilt in
        // any case.
        bool changed = false;
        if (!HasEntries(updated)) {
            QFile::remove(list);
        } else {
            WriteIfChanged(list, QByteArray::fromStdString(updated), changed);
        }
    }
    RefreshCaches();
}

// Looks in every size folder of the theme rather than in those of the current icons, so that sizes
// written by an earlier run go too.
void DesktopRegistration::RemoveIcons() const {
    QDir theme(m_folders.dataHome + QStringLiteral("/icons/hicolor"));
    for (const QString& size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        theme.remove(size + QStringLiteral("/apps/") + QString::fromStdString(m_type.appId) +
                     QStringLiteral(".png"));
        theme.remove(size + QStringLiteral("/mimetypes/") +
                     QString::fromStdString(MimeIconName(m_type)) + QStringLiteral(".png"));
    }
}

void DesktopRegistration::RefreshCaches() const {
    // For the icon cache, -f rebuilds it even if it looks up to date, -t does without a theme
    // index file in the folder, and -q keeps the tool quiet.
    RunIfInstalled({
        {QStringLiteral("update-mime-database"), {m_folders.dataHome + "/mime"}},
        {QStringLiteral("update-desktop-database"), {m_folders.dataHome + "/applications"}},
        {QStringLiteral("gtk-update-icon-cache"),
         {"-f", "-t", "-q", m_folders.dataHome + "/icons/hicolor"}},
    });
}

}  // namespace platform

#include "SettingsProfile.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/process/UserFolders.h"

namespace platform {
namespace {

// QSettings takes the slash as its group separator, so a section is a group, and removing it by
// name removes its entries.
QString KeyOf(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}

QString UserSettingsFile(const QString& organisation, const QString& application) {
    const std::string folder = UserFolder("XDG_CONFIG_HOME", "/.config");
    if (folder.empty()) {
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(folder)) + '/' + organisation + '/' +
           application + QStringLiteral(".conf");
}

// Something other than a regular file at the path, which opening could wait on for ever.
bool HoldsOtherThanAFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Why the file (with the lock file beside it, which is opened too) must not be used.
std::string ReasonNotToUse(const QString& fileName) {
    if (fileName.isEmpty()) {
        return "There is no home folder to keep the settings in: nothing is written.";
    }
    for (const QString& path : {fileName, fileName + QStringLiteral(".lock")}) {
        if (HoldsOtherThanAFile(path)) {
            return QFile::encodeName(path).toStdString() +
                   " is not a regular file: the settings file was left alone, and the defaults "
                   "are used.";
        }
    }
    return {};
}

}  // namespace

SettingsProfile::SettingsProfile(const QString& organisation, const QString& application)
    : SettingsProfile(UserSettingsFile(organisation, application)) {}

SettingsProfile::SettingsProfile(const QString& fileName) : m_notUsed(ReasonNotToUse(fileName)) {
    if (m_notUsed.empty()) {
        m_pSettings = std::make_unique<QSettings>(fileName, QSettings::NativeFormat);
    }
}

std::string SettingsProfile::FailedFile() const {
    return m_bWriteFailed ? QFile::encodeName(m_pSettings->fileName()).toStdString() : "";
}

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                   int defaultValue) {
    if (!m_pSettings) {
        return m_forThisRun.GetProfileInt(section, entry, defaultValue);
    }
    bool ok = false;
    const int value = m_pSettings->value(KeyOf(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                      int value) {
    if (!m_pSettings) {
        return m_forThisRun.WriteProfileInt(section, entry, value);
    }
    m_pSettings->setValue(KeyOf(section, entry), value);
    return Sync();
}

// Strings are kept as the program holds them: UTF-8 as text, anything else (a path in the file
// system's bytes) as a byte array, so that it opens again.
std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    if (!m_pSettings) {
        return m_forThisRun.GetProfileString(section, entry, defaultValue);
    }
    const QVariant value = m_pSettings->value(KeyOf(section, entry));
    if (!value.isValid()) {
        return defaultValue;
    }
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray().toStdString();
    }
    return value.toString().toStdString();
}

bool SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    if (!m_pSettings) {
        return m_forThisRun.WriteProfileString(section, entry, value);
    }
    const QByteArray bytes = QByteArray::fromStdString(value);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes) {
        m_pSettings->setValue(KeyOf(section, entry), text);
    } else {
        m_pSettings->setValue(KeyOf(section, entry), bytes);
    }
    return Sync();
}

bool SettingsProfile::RemoveSection(const std::string& section) {
    if (!m_pSettings) {
        return m_forThisRun.RemoveSection(section);
    }
    m_pSettings->remove(QString::fromStdString(section));
    return Sync();
}

// What is at the path and is not a file is not the program's: it stays.
bool SettingsProfile::RemoveAll() {
    if (!m_pSettings) {
        return m_forThisRun.RemoveAll();
    }
    m_pSettings->clear();
    m_pSettings->sync();
    const QFileInfo file(m_pSettings->fileName());
    if (file.exists() && !QFile::remove(file.filePath())) {
        return false;
    }
    QDir().rmdir(file.path());
    return true;
}

bool SettingsProfile::Sync() {
    m_pSettings->sync();
    const bool written = m_pSettings->status() == QSettings::NoError;
    m_bWriteFailed = m_bWriteFailed || !written;
    return written;
}

}  // namespace platform

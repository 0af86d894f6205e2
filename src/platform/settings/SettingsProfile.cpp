#include "SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

QString KeyOf(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}

}  // namespace

SettingsProfile::SettingsProfile()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, "Orvanta", "Tessaron") {}

SettingsProfile::SettingsProfile(const QString& fileName)
    : m_settings(fileName, QSettings::NativeFormat) {}

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                   int defaultValue) {
    bool ok = false;
    const int value = m_settings.value(KeyOf(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                      int value) {
    m_settings.setValue(KeyOf(section, entry), value);
    return Sync();
}

// Strings are kept in UTF-8 as the program holds them (paths in the file system's encoding).
std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    const QVariant value = m_settings.value(KeyOf(section, entry));
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    m_settings.setValue(KeyOf(section, entry), QString::fromStdString(value));
    return Sync();
}

bool SettingsProfile::RemoveSection(const std::string& section) {
    m_settings.remove(QString::fromStdString(section));
    return Sync();
}

bool SettingsProfile::RemoveAll() {
    m_settings.clear();
    m_settings.sync();
    const QFileInfo file(m_settings.fileName());
    if (file.exists() && !QFile::remove(file.filePath())) {
        return false;
    }
    QDir().rmdir(file.path());
    return true;
}

bool SettingsProfile::Sync() {
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

}  // namespace platform

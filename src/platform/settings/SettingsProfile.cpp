/*
 * Stores integers and strings by section and entry in QSettings. Each write or section removal
 * ends in Sync, so its result tells whether the settings reached storage and not just memory,
 * while reads fall back to the caller's default.
 */
#include "SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// QSettings takes the slash as its group separator, so a section is a group, and removing it by
// name removes its entries.
QString KeyOf(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}

}  // namespace

SettingsProfile::SettingsProfile(const QString& organisation, const QString& application)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, organisation, application) {}

SettingsProfile::SettingsProfile(const QString& fileName)
    : m_settings(fileName, QSettings::NativeFormat) {}

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                   int defaultValue) {
    bool ok = false;
    // A missing key gives an invalid value, whose conversion fails just as that of text which is
    // no number does; both yield the default.
    const int value = m_settings.value(KeyOf(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                      int value) {
    m_settings.setValue(KeyOf(section, entry), value);
    return Sync();
}

// Strings are kept as the program holds them: UTF-8 as text, anything else (a path in the file
// system's bytes) as a byte array, so that it opens again.
std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    const QVariant value = m_settings.value(KeyOf(section, entry));
    if (!value.isValid()) {
        return defaultValue;
    }
    // The stored type tells which way the string was written. Turning raw bytes into a QString
    // would replace those that are not UTF-8.
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray().toStdString();
    }
    return value.toString().toStdString();
}

bool SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    const QByteArray bytes = QByteArray::fromStdString(value);
    const QString text = QString::fromUtf8(bytes);
    // Decoding replaces invalid bytes, so only valid UTF-8 survives the round trip. The single
    // byte FF becomes U+FFFD, which encodes as EF BF BD, and is therefore stored as bytes.
    if (text.toUtf8() == bytes) {
        m_settings.setValue(KeyOf(section, entry), text);
    } else {
        m_settings.setValue(KeyOf(section, entry), bytes);
    }
    return Sync();
}

bool SettingsProfile::RemoveSection(const std::string& section) {
    m_settings.remove(QString::fromStdString(section));
    return Sync();
}

bool SettingsProfile::RemoveAll() {
    m_settings.clear();
    // Written out before the file is deleted; a change still pending could otherwise create the
    // file again later.
    m_settings.sync();
    const QFileInfo file(m_settings.fileName());
    if (file.exists() && !QFile::remove(file.filePath())) {
        return false;
    }
    // rmdir removes only an empty folder, so its failure is expected when other files are there
    // and does not affect the result.
    QDir().rmdir(file.path());
    return true;
}

bool SettingsProfile::Sync() {
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

}  // namespace platform

#pragma once

#include <QSettings>

#include "platform/settings/Profile.h"

namespace platform {

// The per-user profile in QSettings under the maker's and the program's names:
// ~/.config/MAKER/PROGRAM.conf on Linux.
class SettingsProfile : public Profile {
public:
    SettingsProfile(const QString& organisation, const QString& application);
    // A profile kept in the given file, for tests.
    explicit SettingsProfile(const QString& fileName);

    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;
    bool RemoveSection(const std::string& section) override;
    // Deletes the settings file, and its folder when nothing else is left in it.
    bool RemoveAll() override;

private:
    bool Sync();

    QSettings m_settings;
};

}  // namespace platform

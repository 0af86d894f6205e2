#pragma once

#include <QSettings>
#include <memory>
#include <string>

#include "platform/settings/Profile.h"

namespace platform {

// The per-user profile in QSettings under the maker's and the program's names:
// $XDG_CONFIG_HOME/MAKER/PROGRAM.conf, by default ~/.config/MAKER/PROGRAM.conf. A path that
// holds anything but a regular file (a named pipe, a folder) is never opened, and without a
// home there is no file: the profile then keeps its values in memory for the run alone.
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

    // Why the settings file is not used, for the user; empty when it is.
    const std::string& NotUsedReason() const { return m_notUsed; }
    // The file that some write could not reach (a full disk, say); empty while every write went.
    std::string FailedFile() const;

private:
    bool Sync();

    std::unique_ptr<QSettings> m_pSettings;  // null when the file is not used
    MemoryProfile m_forThisRun;              // stands in for a file that is not used
    std::string m_notUsed;
    bool m_bWriteFailed = false;
};

}  // namespace platform

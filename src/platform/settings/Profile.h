#pragma once

#include <map>
#include <string>
#include <utility>

namespace platform {

// The per-user settings store: integers and strings by section and entry.
class Profile {
public:
    virtual ~Profile() = default;
    virtual int GetProfileInt(const std::string& section, const std::string& entry,
                              int defaultValue) = 0;
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry,
                                 int value) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;
    // Removes every entry of the section.
    virtual bool RemoveSection(const std::string& section) = 0;
    // Removes the whole store, so that nothing of the program's settings is left.
    virtual bool RemoveAll() = 0;
};

// A profile held in memory, for tests and for runs that must not touch the user's settings.
class MemoryProfile : public Profile {
public:
    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;
    bool RemoveSection(const std::string& section) override;
    bool RemoveAll() override;
    bool IsEmpty() const { return m_values.empty() && m_strings.empty(); }

private:
    std::map<std::pair<std::string, std::string>, int> m_values;
    std::map<std::pair<std::string, std::string>, std::string> m_strings;
};

// Reads through to another profile and drops every write.
class ReadOnlyProfile : public Profile {
public:
    explicit ReadOnlyProfile(Profile& source) : m_source(source) {}
    int GetProfileInt(const std::string& section, const std::string& entry,
                      int defaultValue) override {
        return m_source.GetProfileInt(section, entry, defaultValue);
    }
    bool WriteProfileInt(const std::string&, const std::string&, int) override { return true; }
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override {
        return m_source.GetProfileString(section, entry, defaultValue);
    }
    bool WriteProfileString(const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    bool RemoveSection(const std::string&) override { return true; }
    bool RemoveAll() override { return true; }

private:
    Profile& m_source;
};

}  // namespace platform

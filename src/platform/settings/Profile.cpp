#include "Profile.h"

namespace platform {

int MemoryProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                 int defaultValue) {
    const auto found = m_values.find({section, entry});
    return found == m_values.end() ? defaultValue : found->second;
}

bool MemoryProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                    int value) {
    m_values[{section, entry}] = value;
    return true;
}

std::string MemoryProfile::GetProfileString(const std::string& section, const std::string& entry,
                                            const std::string& defaultValue) {
    const auto found = m_strings.find({section, entry});
    return found == m_strings.end() ? defaultValue : found->second;
}

bool MemoryProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                       const std::string& value) {
    m_strings[{section, entry}] = value;
    return true;
}

bool MemoryProfile::RemoveSection(const std::string& section) {
    const auto inSection = [&](const auto& item) { return item.first.first == section; };
    std::erase_if(m_values, inSection);
    std::erase_if(m_strings, inSection);
    return true;
}

bool MemoryProfile::RemoveAll() {
    m_values.clear();
    m_strings.clear();
    return true;
}

}  // namespace platform

/*
 * Keeps integer settings in memory, keyed by section and entry together, so one entry name can
 * hold different values in two sections; a later write replaces the earlier.
 */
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

}  // namespace platform

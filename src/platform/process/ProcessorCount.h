#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The processors this process may use: those in its affinity mask, fewer where the cgroup v2
// cpu.max quota of its cgroup, or of a cgroup above it, allows less; at least 1.
int UsableProcessorCount();

// The same from given sources: the number of processors in the affinity mask, the text of
// /proc/self/cgroup and the root of the cgroup v2 file system.
int UsableProcessorCount(int affinityCount, std::string_view ownCgroups,
                         const std::filesystem::path& cgroupRoot);

// The processors a cpu.max text ("max 100000", "150000 100000") allows: the quota over the
// period, rounded up; nullopt for no limit or a text that is not understood.
std::optional<int> ProcessorsAllowedBy(std::string_view cpuMax);

}  // namespace platform

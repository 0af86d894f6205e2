/*
 * Works out a processor count by starting from the affinity mask and lowering it for each cgroup
 * quota that allows less. UnifiedCgroup finds the process's own cgroup, and UsableProcessorCount
 * walks from there up to the root, reading cpu.max at each level. Files that cannot be read and
 * texts that cannot be parsed count as no limit, so the affinity count stands.
 */
#include "ProcessorCount.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace platform {

namespace {

// The number must fill the whole text: "max", an empty text, trailing characters and a value too
// large for long long all give nullopt.
std::optional<long long> ParseWhole(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A file that cannot be opened gives an empty text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cgroup v2 path in /proc/self/cgroup: the line "0::/path".
std::optional<std::string_view> UnifiedCgroup(std::string_view ownCgroups) {
    while (!ownCgroups.empty()) {
        // find returns npos on a last line without a newline; the minimum turns that into the end
        // of the text.
        const std::size_t end = std::min(ownCgroups.find('\n'), ownCgroups.size());
        const std::string_view line = ownCgroups.substr(0, end);
        if (line.starts_with("0::/")) {
            // Drops the leading slash too: "0::/a/b" gives "a/b".
            return line.substr(4);
        }
        ownCgroups.remove_prefix(std::min(end + 1, ownCgroups.size()));
    }
    return std::nullopt;
}

int AffinityCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        // This may be 0 when the number is unknown; UsableProcessorCount raises it to 1.
        return static_cast<int>(std::thread::hardware_concurrency());
    }
    return CPU_COUNT(&set);
}

}  // namespace

std::optional<int> ProcessorsAllowedBy(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) {
        cpuMax.remove_suffix(1);
    }
    const std::size_t blank = cpuMax.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<long long> quota = ParseWhole(cpuMax.substr(0, blank));
    const std::optional<long long> period = ParseWhole(cpuMax.substr(blank + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) {
        return std::nullopt;  // "max", or nothing a quota could be read from
    }
    // Adding period - 1 rounds up: for "150000 100000" it is 249999 / 100000 = 2. The upper bound
    // keeps the result within an int.
    return static_cast<int>(std::min<long long>((*quota + *period - 1) / *period, 1 << 20));
}

int UsableProcessorCount(int affinityCount, std::string_view ownCgroups,
                         const std::filesystem::path& cgroupRoot) {
    int count = std::max(affinityCount, 1);
    const std::optional<std::string_view> own = UnifiedCgroup(ownCgroups);
    if (!own) {
        return count;
    }
    // A quota anywhere from the process's own cgroup up to the root limits it.
    for (std::filesystem::path group = std::filesystem::path(*own).relative_path();;
         group = group.parent_path()) {
        // For "a/b" this reads the quota of a/b, then of a, then of the root itself. The path has
        // to be relative, because appending an absolute one would replace cgroupRoot.
        const std::optional<int> allowed =
            ProcessorsAllowedBy(ReadText(cgroupRoot / group / "cpu.max"));
        if (allowed) {
            count = std::min(count, std::max(*allowed, 1));
        }
        // Tested after the read, so that the root's own quota is counted before the loop ends.
        if (group.empty()) {
            return count;
        }
    }
}

int UsableProcessorCount() {
    return UsableProcessorCount(AffinityCount(), ReadText("/proc/self/cgroup"), "/sys/fs/cgroup");
}

}  // namespace platform

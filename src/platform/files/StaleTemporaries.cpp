/*
 * Names this program's temporary files and deletes those whose process has ended.
 * RemoveStaleTemporaries parses each name in a folder back into a process id and asks the system
 * whether that process still exists. Writer and parser share TemporaryPrefix, so the name's layout
 * must change in both together.
 */
#include "StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace platform {
namespace {

// Takes a decimal number from the front of text, and the separator after it unless it is the
// last; false when there is none.
bool TakeNumber(std::string_view& text, unsigned long& number, bool last) {
    // For an unsigned type, from_chars accepts no sign or leading space and reports a number too
    // large as an error, so such names are rejected.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::size_t taken = static_cast<std::size_t>(end - text.data());
    if (error != std::errc() || taken == 0) {
        return false;
    }
    text.remove_prefix(taken);
    if (last) {
        return text.empty();
    }
    if (!text.starts_with('-')) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The process id in a temporary name of this program's, or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
    const std::string prefix = TemporaryPrefix();
    unsigned long pid = 0;
    unsigned long counter = 0;
    unsigned long random = 0;
    if (!name.starts_with(prefix)) {
        return 0;
    }
    name.remove_prefix(prefix.size());
    // With the prefix ".app-", ".app-1234-0-567" gives 1234, while ".app-1234-0" fails for want of
    // a dash after the counter. The upper bound keeps the cast from turning negative, which kill
    // would take for a process group.
    if (!TakeNumber(name, pid, false) || !TakeNumber(name, counter, false) ||
        !TakeNumber(name, random, true) || pid > INT32_MAX) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
// user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryPrefix() {
    std::string prefix(1, '.');
    prefix += std::string_view(program_invocation_short_name).substr(0, 16);
    prefix += '-';
    return prefix;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        struct stat info {};
        // The owner is tested first, since kill with 0 would address the caller's own process
        // group. A process id that has been reused counts as alive, so its file stays. Links are
        // not followed, so a link with a matching name is left alone.
        if (owner > 0 && ProcessIsGone(owner) &&
            ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace platform

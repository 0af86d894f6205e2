#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string HomeInPasswordDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !IsAbsolute(found->pw_dir)) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::string UserHome() {
    const char* home = std::getenv("HOME");
    return IsAbsolute(home) ? std::string(home) : HomeInPasswordDatabase();
}

std::string UserFolder(const char* variable, std::string_view underHome) {
    const char* folder = std::getenv(variable);
    if (IsAbsolute(folder)) {
        return folder;
    }
    const std::string home = UserHome();
    return home.empty() ? std::string() : home + std::string(underHome);
}

}  // namespace platform

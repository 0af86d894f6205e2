#include "SaveTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {
namespace {

// In a folder anyone may write to but only owners may delete from (/tmp), a link is followed
// only when the user or the folder's owner owns it, as the system's protected_symlinks has it:
// otherwise another user's link could make the save write any file of the user's.
bool MayFollow(const std::filesystem::path& link) {
    struct stat linkInfo {};
    struct stat folder {};
    const std::string parent = link.parent_path().empty() ? "." : link.parent_path().string();
    if (::lstat(link.c_str(), &linkInfo) != 0 || ::stat(parent.c_str(), &folder) != 0) {
        return false;
    }
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

}  // namespace

// A loop ends at a link, which the save then reports.
std::string SaveTarget(const std::string& path, int& error) {
    namespace fs = std::filesystem;
    error = 0;
    fs::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code failure;
        if (!fs::is_symlink(fs::symlink_status(current, failure))) {
            break;
        }
        if (!MayFollow(current)) {
            error = EACCES;
            break;
        }
        const fs::path next = fs::read_symlink(current, failure);
        if (failure) {
            break;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
}

}  // namespace platform

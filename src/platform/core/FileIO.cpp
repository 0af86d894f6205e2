#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

namespace platform {
namespace {

FileError FromErrno(int error) {
    switch (error) {
        case ENOENT:
            return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return FileError::AccessDenied;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return FileError::BadPath;
        case EMFILE:
        case ENFILE:
            return FileError::TooManyOpenFiles;
        case ENOSPC:
        case EDQUOT:
            return FileError::DiskFull;
        default:
            return FileError::Other;
    }
}

struct FdCloser {
    void operator()(const int* fd) const {
        ::close(*fd);
        delete fd;
    }
};
using UniqueFd = std::unique_ptr<int, FdCloser>;

// Writes all bytes, retrying short writes.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// The file a save must replace: the target of a symbolic link, not the link itself.
std::string ResolveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// Creates an empty file of a name no other file has, in the folder of target, with the mode less
// the umask. The name is short, so a target whose name is near the length limit still saves.
int CreateTemporaryBeside(const std::string& target, std::string& temporary, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = std::filesystem::path(target).parent_path().string();
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folder.empty() ? "" : folder + "/") + ".tessaron-" +
                    std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(random() % 1000000);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A file the user may not write is not replaced, even though its folder would allow it.
int CheckReplaceable(const std::string& target, std::optional<mode_t>& mode) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    mode = info.st_mode & 07777;
    return ::access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure of the save.
void SyncFolderOf(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

FileError ReadableFile::Open(const std::string& path) {
    // Opened without blocking, so that a named pipe is refused rather than waited on.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        return FromErrno(errno);
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return FromErrno(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return FileError::AccessDenied;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_nLength = static_cast<std::uint64_t>(info.st_size);
    return FileError::None;
}

std::size_t ReadableFile::Read(std::span<std::uint8_t> into) {
    for (;;) {
        const ssize_t got = ::read(m_fd, into.data(), into.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw FileReadFailure(FromErrno(errno));
        }
    }
}

FileError ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string target = ResolveTarget(path);
    std::optional<mode_t> existingMode;
    if (const int refused = CheckReplaceable(target, existingMode); refused != 0) {
        return FromErrno(refused);
    }
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary, existingMode ? 0600 : 0666);
    if (fd < 0) {
        return FromErrno(errno);
    }
    int error = 0;
    {
        const UniqueFd guard(new int(fd));
        // The replaced file's permissions come before its contents, so no one reads what they
        // could not read before.
        if (existingMode && ::fchmod(fd, *existingMode) != 0) {
            error = errno;
        }
        if (error == 0) {
            error = WriteAll(fd, bytes);
        }
        if (error == 0 && ::fsync(fd) != 0) {
            error = errno;
        }
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return FromErrno(error);
    }
    SyncFolderOf(target);
    return FileError::None;
}

std::string FileErrorMessage(FileError error, const std::string& path) {
    switch (error) {
        case FileError::NotFound:
            return path + " was not found.";
        case FileError::AccessDenied:
            return "Access to " + path + " was denied.";
        case FileError::BadPath:
            return path + " contains an incorrect path.";
        case FileError::TooManyOpenFiles:
            return "Too many files are open to access " + path + ".";
        case FileError::DiskFull:
            return "Disk full while accessing " + path + ".";
        case FileError::None:
        case FileError::Other:
            break;
    }
    return {};
}

}  // namespace platform

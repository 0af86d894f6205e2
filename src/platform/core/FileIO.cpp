#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

namespace platform {
namespace {

FileError FromErrno(int error) {
    switch (error) {
        case 0:
            return FileError::None;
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

// The file a save must write: the end of a chain of symbolic links, also one that does not
// exist yet, not a link itself. A loop ends at a link, which the save then reports.
std::string ResolveTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            break;
        }
        const fs::path next = fs::read_symlink(current, error);
        if (error) {
            break;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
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

// Writes the temporary file and renames it over the target; on failure removes it again.
int WriteAndRename(int fd, const std::string& temporary, const std::string& target,
                   std::optional<mode_t> existingMode, std::span<const std::uint8_t> bytes) {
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
        return error;
    }
    SyncFolderOf(target);
    return 0;
}

// Truncates and rewrites the file where it stands. Opened without blocking and refused unless
// regular, so that a named pipe cannot hold the save up.
int WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const UniqueFd guard(new int(fd));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    if (!S_ISREG(info.st_mode)) {
        return EACCES;
    }
    if (::ftruncate(fd, 0) != 0) {
        return errno;
    }
    if (const int error = WriteAll(fd, bytes); error != 0) {
        return error;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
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

FileError SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string target = ResolveTarget(path);
    std::optional<mode_t> existingMode;
    if (const int refused = CheckReplaceable(target, existingMode); refused != 0) {
        return FromErrno(refused);
    }
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary, existingMode ? 0600 : 0666);
    if (fd < 0) {
        const int error = errno;
        // The folder allows no new file, but the file itself may be written.
        if ((error == EACCES || error == EPERM) && existingMode) {
            return FromErrno(WriteInPlace(target, bytes));
        }
        return FromErrno(error);
    }
    return FromErrno(WriteAndRename(fd, temporary, target, existingMode, bytes));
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

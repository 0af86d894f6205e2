#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

// The permissions a new file gets: those of the file it replaces, else 0666 less the umask.
mode_t ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {FromErrno(errno), {}};
    }
    const UniqueFd guard(new int(fd));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return {FileError::AccessDenied, {}};
    }
    FileReadResult result;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {FromErrno(errno), {}};
        }
        if (got == 0) {
            return result;
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + got);
    }
}

FileError ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string target = ResolveTarget(path);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    int error = 0;
    {
        const UniqueFd guard(new int(fd));
        error = WriteAll(fd, bytes);
        if (error == 0 && ::fchmod(fd, ModeFor(target)) != 0) {
            error = errno;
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

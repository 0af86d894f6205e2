/*
 * Reads regular files through a descriptor that ReadableFile owns, and turns system error numbers
 * into FileError values and those into messages. ReadFileBytes shows the order of calls: Open
 * first, then Read until it returns 0. Open returns its error, whereas Read throws one, which
 * ReadFileBytes catches and returns.
 */
#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// Several causes share one kind, so the exact number is lost here: a read-only file system (EROFS)
// and a directory (EISDIR) both become AccessDenied.
FileError FileErrorFromErrno(int error) {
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

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

FileError ReadableFile::Open(const std::string& path) {
    // Opened without blocking, so that a named pipe is refused rather than waited on.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        return FileErrorFromErrno(errno);
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return FileErrorFromErrno(errno);
    }
    // The type is checked on the open descriptor, not the path, so the file judged is the one that
    // will be read. After a refusal the descriptor stays open until the destructor closes it.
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
        // A read interrupted by a signal is tried again. Other errors are thrown, because a return
        // value of 0 already means the end of the file.
        if (errno != EINTR) {
            throw FileReadFailure(FileErrorFromErrno(errno));
        }
    }
}

FileError ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    ReadableFile file;
    if (const FileError error = file.Open(path); error != FileError::None) {
        return error;
    }
    std::uint8_t block[4096];
    // Cleared only after a successful open, so a file that cannot be opened leaves the caller's
    // bytes as they were. A later read failure leaves the part read so far.
    bytes.clear();
    try {
        // A file of 10000 bytes may come as 4096, 4096 and 1808 bytes, then 0 ends the loop.
        while (const std::size_t got = file.Read(block)) {
            bytes.insert(bytes.end(), block, block + got);
        }
    } catch (const FileReadFailure& failure) {
        return failure.Error();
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

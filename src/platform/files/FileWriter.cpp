#include "FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/files/SaveTarget.h"
#include "platform/files/StaleTemporaries.h"

namespace platform {
namespace {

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

// Creates an empty file of a name no other file has, in the folder of target, with the mode less
// the umask; first it clears away what killed saves left there.
int CreateTemporaryBeside(const std::string& target, std::string& temporary, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = std::filesystem::path(target).parent_path().string();
    RemoveStaleTemporaries(folder);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = (folder.empty() ? "" : folder + "/") + TemporaryPrefix() +
                                 std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                 "-" + std::to_string(random() % 1000000);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            temporary = name;
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The old file's owner and group where this process may give them (root both, a member of the
// file's group the group), then its permissions, which a change of owner may have cleared. The
// permissions come before the contents, so no one reads what they could not read before.
int KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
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

// Closes fd and reports what the close found, as a late write error.
int CloseChecked(int& fd) {
    const int closed = ::close(fd);
    fd = -1;
    return closed == 0 ? 0 : errno;
}

int Reserve(int fd, off_t size) {
    int error = 0;
    do {
        error = ::posix_fallocate(fd, 0, size);
    } while (error == EINTR);
    return error;
}

}  // namespace

FileWriter::~FileWriter() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

FileError FileWriter::Outcome(int error) {
    m_nErrno = error;
    return FileErrorFromErrno(error);
}

FileError FileWriter::Open(const std::string& path) {
    int refused = 0;
    m_target = SaveTarget(path, refused);
    if (refused != 0) {
        return Outcome(refused);
    }
    struct stat old {};
    if (::stat(m_target.c_str(), &old) != 0) {
        return errno == ENOENT ? Outcome(OpenBeside(nullptr)) : Outcome(errno);
    }
    if (!S_ISREG(old.st_mode)) {
        return Outcome(S_ISDIR(old.st_mode) ? EISDIR : EACCES);
    }
    // A file the user may not write is not replaced, even though its folder would allow it.
    if (::access(m_target.c_str(), W_OK) != 0) {
        return Outcome(errno);
    }
    // Replacing one name of several would leave the others with the old bytes.
    if (old.st_nlink > 1) {
        return Outcome(OpenInPlace());
    }
    const int error = OpenBeside(&old);
    // The folder allows no new file, but the file itself may be written.
    return Outcome((error == EACCES || error == EPERM) && m_fd < 0 ? OpenInPlace() : error);
}

int FileWriter::OpenBeside(const struct stat* old) {
    m_fd = CreateTemporaryBeside(m_target, m_temporary, old != nullptr ? 0600 : 0666);
    if (m_fd < 0) {
        return errno;
    }
    return old != nullptr ? KeepOwnerAndMode(m_fd, *old) : 0;
}

// Opened without blocking and refused unless regular, so that a named pipe cannot hold it up.
int FileWriter::OpenInPlace() {
    m_bInPlace = true;
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return errno;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return errno;
    }
    return S_ISREG(info.st_mode) ? 0 : EACCES;
}

bool FileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (m_nErrno != 0 || m_fd < 0) {
        return false;
    }
    if (m_bInPlace) {
        m_inPlaceBytes.insert(m_inPlaceBytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    m_nErrno = WriteAll(m_fd, bytes);
    return m_nErrno == 0;
}

FileError FileWriter::Commit() {
    if (m_nErrno == 0 && m_fd < 0) {
        m_nErrno = EBADF;
    }
    if (m_nErrno == 0) {
        m_nErrno = m_bInPlace ? CommitInPlace() : CommitBeside();
    }
    return FileErrorFromErrno(m_nErrno);
}

int FileWriter::CommitBeside() {
    if (::fsync(m_fd) != 0) {
        return errno;
    }
    if (const int error = CloseChecked(m_fd); error != 0) {
        return error;
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return errno;
    }
    m_temporary.clear();
    SyncFolderOf(m_target);
    return 0;
}

// The new size is reserved first, so that a full disk shows before any old byte is overwritten;
// the file is cut to its new length only once the new bytes are on disk.
int FileWriter::CommitInPlace() {
    struct stat old {};
    if (::fstat(m_fd, &old) != 0) {
        return errno;
    }
    const auto size = static_cast<off_t>(m_inPlaceBytes.size());
    if (size > 0) {
        if (const int error = Reserve(m_fd, size); error != 0) {
            // A reservation that failed part-way may have lengthened the file.
            [[maybe_unused]] const int ignored = ::ftruncate(m_fd, old.st_size);
            return error;
        }
    }
    if (const int error = WriteAll(m_fd, m_inPlaceBytes); error != 0) {
        return error;
    }
    if (::fsync(m_fd) != 0 || ::ftruncate(m_fd, size) != 0 || ::fsync(m_fd) != 0) {
        return errno;
    }
    return CloseChecked(m_fd);
}

FileError SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    FileWriter writer;
    if (const FileError error = writer.Open(path); error != FileError::None) {
        return error;
    }
    writer.Write(bytes);
    return writer.Commit();
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace platform {

// Why a file could not be read or written.
enum class FileError {
    None,
    NotFound,
    AccessDenied,
    BadPath,
    TooManyOpenFiles,
    DiskFull,
    Other,
};

// Raised when reading an opened file fails.
class FileReadFailure : public std::runtime_error {
public:
    explicit FileReadFailure(FileError error)
        : std::runtime_error("read failure"), m_error(error) {}
    FileError Error() const { return m_error; }

private:
    FileError m_error;
};

// A regular file opened for reading, read only as far as its reader asks.
class ReadableFile {
public:
    ReadableFile() = default;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    FileError Open(const std::string& path);
    // The length when the file was opened.
    std::uint64_t Length() const { return m_nLength; }
    // Fills the front of `into` and returns how many bytes it read, 0 only at the end of the
    // file; throws FileReadFailure.
    std::size_t Read(std::span<std::uint8_t> into);

private:
    int m_fd = -1;
    std::uint64_t m_nLength = 0;
};

// Writes the bytes to a temporary file beside path and renames it over path only once every
// byte is on disk, so a failure part-way leaves the old file as it was. Where the folder allows
// no new file but the file itself may be written, it is rewritten in place instead. Through a
// symbolic link, also a dangling one, the link's target is written.
FileError SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// The message that names the file for an error, or an empty string for FileError::Other.
std::string FileErrorMessage(FileError error, const std::string& path);

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

// The kind of failure an error number of the system stands for.
FileError FileErrorFromErrno(int error);

// The whole of a regular file. Anything else, such as a named pipe, is refused without waiting.
FileError ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

// The message that names the file for an error, or an empty string for FileError::Other.
std::string FileErrorMessage(FileError error, const std::string& path);

}  // namespace platform

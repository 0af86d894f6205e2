#pragma once

#include <cstdint>
#include <span>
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

struct FileReadResult {
    FileError error = FileError::None;
    std::vector<std::uint8_t> bytes;
};

// Reads a whole regular file.
FileReadResult ReadWholeFile(const std::string& path);

// Writes the bytes to a temporary file beside path and renames it over path only once
// every byte is on disk, so a failure part-way leaves the old file as it was.
FileError ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The message that names the file for an error, or an empty string for FileError::Other.
std::string FileErrorMessage(FileError error, const std::string& path);

}  // namespace platform

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FileIO.h"

struct stat;

namespace platform {

// Writes a file so that a failure at any step leaves the old one byte for byte. The bytes go to
// a temporary file beside it, which keeps the old file's owner, group and permissions and is
// renamed over it only once every byte is on disk. A file with more than one name, or in a
// folder that allows no new file, is rewritten where it stands instead: its new size is
// reserved first, then it is overwritten from the start and cut to length last. Through a
// symbolic link, also a dangling one, the link's target is written, except another user's link
// in a shared sticky folder, which is refused. Only regular files are replaced; anything else
// at the path is refused without being opened.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    // A writer that was not committed removes its temporary file.
    ~FileWriter();

    FileError Open(const std::string& path);
    // False once a write has failed; Commit then reports why.
    bool Write(std::span<const std::uint8_t> bytes);
    FileError Commit();
    // The system's error number of the last failure, for a message in the system's words.
    int SystemError() const { return m_nErrno; }

private:
    FileError Outcome(int error);
    int OpenBeside(const struct stat* old);
    int OpenInPlace();
    int CommitBeside();
    int CommitInPlace();

    std::string m_target;
    std::string m_temporary;  // the file beside the target, until it is renamed over it
    bool m_bInPlace = false;
    std::vector<std::uint8_t> m_inPlaceBytes;  // kept until the size can be reserved
    int m_fd = -1;
    int m_nErrno = 0;
};

// Writes the whole of bytes to path with a FileWriter.
FileError SaveFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace platform

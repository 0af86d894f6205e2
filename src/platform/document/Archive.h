#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace platform {

// Raised when a load reads past the end of its data, or when the data announces
// more than it can hold.
class ArchiveEndOfFile : public std::runtime_error {
public:
    ArchiveEndOfFile() : std::runtime_error("read past the end of the archive") {}
};

// Raised when a load finds data past what the program takes in; what() is the message for the
// user.
class ArchiveTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the front of `into` with a stream's next bytes and returns how many; 0 only at its end.
using ArchiveReader = std::function<std::size_t(std::span<std::uint8_t> into)>;

// A byte stream in one direction: storing into a growing buffer, or loading from bytes the
// caller keeps alive or from a reader of known length. Integers are little-endian whatever
// the host.
class Archive {
public:
    static Archive ForStoring();
    static Archive ForLoading(std::span<const std::uint8_t> bytes);
    // Reads a block at a time as the loader asks, so no more of the stream is read than used.
    static Archive ForLoading(ArchiveReader reader, std::uint64_t length);

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    void WriteByte(std::uint8_t value);
    void WriteInt32(std::int32_t value);
    std::uint8_t ReadByte();
    std::int32_t ReadInt32();

    std::uint64_t BytesRemaining() const { return m_nLength - m_nBefore - m_nRead; }
    const std::vector<std::uint8_t>& StoredBytes() const { return m_output; }

private:
    explicit Archive(bool storing) : m_bStoring(storing) {}
    void ReadNextBlock();

    bool m_bStoring;
    std::vector<std::uint8_t> m_output;
    std::span<const std::uint8_t> m_input;  // the block being read
    std::size_t m_nRead = 0;                // of the block being read
    std::uint64_t m_nBefore = 0;            // in the blocks before it
    std::uint64_t m_nLength = 0;
    ArchiveReader m_reader;
    std::vector<std::uint8_t> m_block;
};

}  // namespace platform

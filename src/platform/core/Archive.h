#pragma once

#include <cstddef>
#include <cstdint>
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

// A byte stream in one direction: storing into a growing buffer, or loading from
// bytes the caller keeps alive. Integers are little-endian whatever the host.
class Archive {
public:
    static Archive ForStoring();
    static Archive ForLoading(std::span<const std::uint8_t> bytes);

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    void WriteByte(std::uint8_t value);
    void WriteInt32(std::int32_t value);
    std::uint8_t ReadByte();
    std::int32_t ReadInt32();

    std::size_t BytesRemaining() const { return m_input.size() - m_nRead; }
    const std::vector<std::uint8_t>& StoredBytes() const { return m_output; }

private:
    explicit Archive(bool storing) : m_bStoring(storing) {}

    bool m_bStoring;
    std::vector<std::uint8_t> m_output;
    std::span<const std::uint8_t> m_input;
    std::size_t m_nRead = 0;
};

}  // namespace platform

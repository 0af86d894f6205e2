/*
 * Moves bytes and 32-bit integers through a buffer one byte at a time, so integers share the byte
 * methods' append and end check: 300 is stored as 44, 1, 0, 0.
 */
#include "Archive.h"

namespace platform {

Archive Archive::ForStoring() {
    return Archive(true);
}

Archive Archive::ForLoading(std::span<const std::uint8_t> bytes) {
    Archive archive(false);
    archive.m_input = bytes;
    return archive;
}

void Archive::WriteByte(std::uint8_t value) {
    m_output.push_back(value);
}

void Archive::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        WriteByte(static_cast<std::uint8_t>(bits >> shift));
    }
}

std::uint8_t Archive::ReadByte() {
    if (BytesRemaining() == 0) {
        throw ArchiveEndOfFile();
    }
    return m_input[m_nRead++];
}

// Input that ends inside the integer throws from ReadByte, with the bytes before the end already
// consumed.
std::int32_t Archive::ReadInt32() {
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        bits |= static_cast<std::uint32_t>(ReadByte()) << shift;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace platform

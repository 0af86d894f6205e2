/*
 * Stores and loads bytes, with the integers built on the single-byte calls. Loading draws on
 * m_input, which holds all the data when bytes were given but starts empty for a reader, so that
 * the first ReadByte fetches a block. The position is m_nBefore plus m_nRead.
 */
#include "Archive.h"

#include <algorithm>
#include <utility>

namespace platform {

Archive Archive::ForStoring() {
    return Archive(true);
}

Archive Archive::ForLoading(std::span<const std::uint8_t> bytes) {
    Archive archive(false);
    archive.m_input = bytes;
    archive.m_nLength = bytes.size();
    return archive;
}

Archive Archive::ForLoading(ArchiveReader reader, std::uint64_t length) {
    Archive archive(false);
    archive.m_reader = std::move(reader);
    archive.m_nLength = length;
    return archive;
}

// A stream that ends before its announced length reads as the end of the archive.
void Archive::ReadNextBlock() {
    constexpr std::uint64_t kBlockSize = 65536;
    // The finished block is counted before m_nRead is cleared, which keeps BytesRemaining right: a
    // length of 70000 comes as blocks of at most 65536 and then 4464 bytes.
    m_nBefore += m_nRead;
    m_nRead = 0;
    m_input = {};
    m_block.resize(static_cast<std::size_t>(std::min(kBlockSize, BytesRemaining())));
    const std::size_t got = m_reader ? m_reader(m_block) : 0;
    if (got == 0) {
        throw ArchiveEndOfFile();
    }
    m_input = std::span(m_block).first(std::min(got, m_block.size()));
}

void Archive::WriteByte(std::uint8_t value) {
    m_output.push_back(value);
}

void Archive::WriteInt32(std::int32_t value) {
    // Shifting unsigned bits keeps negative values well defined; 258 is stored as 2, 1, 0, 0.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        WriteByte(static_cast<std::uint8_t>(bits >> shift));
    }
}

std::uint8_t Archive::ReadByte() {
    if (BytesRemaining() == 0) {
        throw ArchiveEndOfFile();
    }
    if (m_nRead == m_input.size()) {
        ReadNextBlock();
    }
    return m_input[m_nRead++];
}

std::int32_t Archive::ReadInt32() {
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        bits |= static_cast<std::uint32_t>(ReadByte()) << shift;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace platform

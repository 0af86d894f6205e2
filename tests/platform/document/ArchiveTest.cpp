/*
 * Checks the archive's byte format and its behaviour at the end of the data. Values go through a
 * storing archive, whose bytes are compared directly or fed to a loading one, either as a whole or
 * through a reader callback that delivers them in pieces.
 */
#include "platform/document/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

using platform::Archive;

TEST(Archive, WritesIntegersLittleEndian) {
    Archive ar = Archive::ForStoring();
    ar.WriteInt32(0x01020304);
    ar.WriteInt32(-2);
    ar.WriteByte(0xAB);
    // -2 is 0xFFFFFFFE in two's complement, so its lowest byte, FE, comes first.
    const std::vector<std::uint8_t> expected{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB};
    EXPECT_EQ(ar.StoredBytes(), expected);
    EXPECT_TRUE(ar.IsStoring());
}

TEST(Archive, ReadsBackWhatWasWritten) {
    Archive out = Archive::ForStoring();
    // The smallest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (const std::int32_t value : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        out.WriteInt32(value);
    }
    Archive in = Archive::ForLoading(out.StoredBytes());
    EXPECT_TRUE(in.IsLoading());
    for (const std::int32_t value : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(in.ReadInt32(), value);
    }
    EXPECT_EQ(in.BytesRemaining(), 0u);
}

TEST(Archive, ReadingPastTheEndRaisesEndOfFile) {
    const std::vector<std::uint8_t> three{1, 2, 3};
    Archive in = Archive::ForLoading(three);
    // Three bytes are one short of an integer.
    EXPECT_THROW(in.ReadInt32(), platform::ArchiveEndOfFile);
    Archive empty = Archive::ForLoading({});
    EXPECT_THROW(empty.ReadByte(), platform::ArchiveEndOfFile);
}

// A reader that hands over at most `chunk` bytes a call, as a file may, and ends after `held`.
platform::ArchiveReader ChunkedReader(const std::vector<std::uint8_t>& bytes, std::size_t held,
                                      std::size_t chunk, std::size_t& handedOver) {
    return [&bytes, held, chunk, &handedOver](std::span<std::uint8_t> into) {
        // Once held bytes are out, the count is 0, which tells the archive that the data has
        // ended. The reader keeps references to bytes and handedOver, so both must outlive it.
        const std::size_t count = std::min({into.size(), chunk, held - handedOver});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(handedOver), count, into.begin());
        handedOver += count;
        return count;
    };
}

TEST(Archive, LoadsFromAReaderAcrossBlocksAndShortReads) {
    Archive out = Archive::ForStoring();
    for (std::int32_t i = 0; i < 50000; ++i) {
        out.WriteInt32(i * 7919);
    }
    const std::vector<std::uint8_t>& bytes = out.StoredBytes();
    std::size_t handedOver = 0;
    // 1001 is not a multiple of four, so the first piece ends one byte into the 251st integer, and
    // the archive has to join values across calls.
    Archive in =
        Archive::ForLoading(ChunkedReader(bytes, bytes.size(), 1001, handedOver), bytes.size());
    EXPECT_EQ(in.BytesRemaining(), bytes.size());
    for (std::int32_t i = 0; i < 50000; ++i) {
        ASSERT_EQ(in.ReadInt32(), i * 7919) << i;
    }
    EXPECT_EQ(in.BytesRemaining(), 0u);
    EXPECT_THROW(in.ReadByte(), platform::ArchiveEndOfFile);
}

TEST(Archive, AReaderThatEndsBeforeItsLengthRaisesEndOfFile) {
    const std::vector<std::uint8_t> bytes(100000, 1);
    std::size_t handedOver = 0;
    // The announced length is 100000 but the reader stops at 70000. The bytes that did arrive are
    // still delivered, and the exception comes with the next one.
    Archive in = Archive::ForLoading(ChunkedReader(bytes, 70000, 65536, handedOver), 100000);
    for (int i = 0; i < 70000; ++i) {
        ASSERT_EQ(in.ReadByte(), 1);
    }
    EXPECT_THROW(in.ReadByte(), platform::ArchiveEndOfFile);
}

/*
 * Pins down the archive's byte format from both sides: what a storing archive holds after its
 * writes, and what a loading archive returns from such bytes. The bytes carry no tags or lengths,
 * so reads must follow the order of the writes.
 */
#include "platform/core/Archive.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Archive;

TEST(Archive, WritesIntegersLittleEndian) {
    Archive ar = Archive::ForStoring();
    ar.WriteInt32(0x01020304);
    ar.WriteInt32(-2);
    ar.WriteByte(0xAB);
    const std::vector<std::uint8_t> expected{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB};
    EXPECT_EQ(ar.StoredBytes(), expected);
    EXPECT_TRUE(ar.IsStoring());
}

TEST(Archive, ReadsBackWhatWasWritten) {
    Archive out = Archive::ForStoring();
    // The least int32 is written as a subtraction because 2147483648 does not fit an int, and a
    // list of mixed types would not compile.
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
    // Three bytes are one short of an int32.
    EXPECT_THROW(in.ReadInt32(), platform::ArchiveEndOfFile);
    Archive empty = Archive::ForLoading({});
    EXPECT_THROW(empty.ReadByte(), platform::ArchiveEndOfFile);
}

/*
 * Checks that the three doubles of a region keep their exact bits when copied, stored and loaded.
 * Comparison goes by bits because == is false for NaN and cannot tell 0.0 from -0.0.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "support/ModelSupport.h"

using modelsupport::Bytes;
using modelsupport::Record;
using modelsupport::Region;

TEST(StackItem, DefaultRegionRecordIsTheTwentyFourKnownBytes) {
    const Bytes expected{0, 0, 0,    0,    0, 0, 0, 0xC0, 0, 0, 0,    0,
                         0, 0, 0xF4, 0xBF, 0, 0, 0, 0,    0, 0, 0x04, 0x40};
    EXPECT_EQ(Record(CStackItem{}), expected);
}

TEST(StackItem, CopyTakesTheThreeFields) {
    // 1e-300 is too small for a float, so a copy that narrowed the field would turn it into 0.
    const CStackItem source = Region(1.5, -0.25, 1e-300);
    CStackItem copy;
    copy = source;
    EXPECT_TRUE(SameBits(copy, source));
    EXPECT_TRUE(SameBits(CStackItem(source), source));
}

// Every field comes back bit for bit, also the values no region should hold.
TEST(StackItem, RecordsRoundTripBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double payloadNan = std::bit_cast<double>(0x7FF4000000000123ull);
    // The values are ones that a conversion on the way could alter: NaNs with sign or payload,
    // infinities, negative zero, the smallest subnormal 4.9e-324, and 1/3, which has no exact
    // binary form.
    const CStackItem cases[] = {
        Region(-2.0, -1.25, 2.5),     Region(nan, -nan, payloadNan),     Region(inf, -inf, 0.0),
        Region(-0.0, 4.9e-324, -2.5), Region(1e308, -1e-308, 1.0 / 3.0),
    };
    for (const CStackItem& item : cases) {
        const Bytes bytes = Record(item);
        ASSERT_EQ(bytes.size(), 24u);
        platform::Archive in = platform::Archive::ForLoading(bytes);
        CStackItem loaded;
        loaded.Serialize(in);
        EXPECT_TRUE(SameBits(loaded, item));
        // Loading must take exactly the 24 bytes, or the next record in a file would start at the
        // wrong place.
        EXPECT_EQ(in.BytesRemaining(), 0u);
    }
}

#include <gtest/gtest.h>

#include <cmath>

#include "render/EscapeTime.h"
#include "render/Palette.h"

namespace {

using platform::MakeColour;

const Corner kDefaultCorner{-2.0, -1.25};

struct CountRow {
    std::int32_t count;
    std::int32_t index;
    platform::Colour colour;
};

TEST(EscapeTime, EscapeCountsMapToTheirIndexAndColour) {
    const CountRow rows[] = {
        {0, 511, MakeColour(255, 255, 255)}, {1, 506, MakeColour(255, 255, 72)},
        {2, 501, MakeColour(255, 218, 182)}, {10, 460, MakeColour(255, 36, 145)},
        {25, 384, MakeColour(218, 0, 0)},    {50, 256, MakeColour(145, 0, 0)},
        {75, 128, MakeColour(72, 0, 0)},     {90, 52, MakeColour(0, 218, 145)},
        {98, 11, MakeColour(0, 36, 109)},    {99, 6, MakeColour(0, 0, 218)},
    };
    Palette palette;
    BuildPalette(palette);
    for (const CountRow& row : rows) {
        SCOPED_TRACE(row.count);
        // 9.0 is above 4, so it stands for an escaped point. The rows fit 511 minus the whole part
        // of 511 * count / 100: count 25 gives 127.75, so 511 - 127 = 384.
        const std::int32_t index = ColorIndexFor(9.0, row.count);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(palette[static_cast<std::size_t>(index)], row.colour);
    }
    // A point that never escaped ends below 4 and is black.
    EXPECT_EQ(ColorIndexFor(0.5, 100), 0);
    EXPECT_EQ(palette[0], MakeColour(0, 0, 0));
}

// Past 100 the ramp repeats: a count keeps the colour it had at the limit of 100 plus its
// hundreds, so a higher limit colours black points and changes no other.
TEST(EscapeTime, AboveAHundredTheRampRepeatsEveryHundredIterates) {
    for (const std::int32_t limit : {100, 1000, 1000000}) {
        for (std::int32_t count = 0; count < 100; ++count) {
            const std::int32_t atHundred = ColorIndexFor(9.0, count);
            for (std::int32_t n = count; n < limit; n += limit / 10) {
                ASSERT_EQ(ColorIndexFor(9.0, n, limit), ColorIndexFor(9.0, n % 100))
                    << n << " of " << limit;
            }
            EXPECT_EQ(ColorIndexFor(9.0, count, limit), atHundred);
        }
        // Not escaped within the limit, or ended on exactly 4: black.
        EXPECT_EQ(ColorIndexFor(1.5, limit, limit), 0);
        EXPECT_EQ(ColorIndexFor(4.0, limit / 2, limit), 0);
    }
    // The point 0.25 + 0i creeps towards 0.5 and never escapes; 0.2501 escapes after many.
    std::int32_t count = 0;
    EXPECT_LT(MandelbrotIterate(0, 0, 1.0, Corner{0.25, 0.0}, count, 100000), 4.0);
    EXPECT_EQ(count, 100000);
    EXPECT_GT(MandelbrotIterate(0, 0, 1.0, Corner{0.2501, 0.0}, count, 100000), 4.0);
    EXPECT_GT(count, 100);
    EXPECT_LT(count, 100000);
}

TEST(EscapeTime, PaletteEntriesVaryBlueFastestThenGreenThenRed) {
    // An index is 64 * red + 8 * green + blue with levels from 0 to 7, so full red alone is 7 * 64
    // = 448.
    const std::pair<std::size_t, platform::Colour> entries[] = {
        {0, MakeColour(0, 0, 0)},     {1, MakeColour(0, 0, 36)},        {7, MakeColour(0, 0, 255)},
        {8, MakeColour(0, 36, 0)},    {63, MakeColour(0, 255, 255)},    {64, MakeColour(36, 0, 0)},
        {448, MakeColour(255, 0, 0)}, {511, MakeColour(255, 255, 255)},
    };
    Palette palette;
    // Prefilled with a colour that is none of those expected, so an entry left unwritten cannot
    // match by chance.
    palette.fill(0x123456);
    BuildPalette(palette);
    for (const auto& [index, colour] : entries) {
        EXPECT_EQ(palette[index], colour) << "entry " << index;
    }
}

TEST(EscapeTime, IterationStopsAtFourAndAtTheHundredthIterate) {
    // Starts at a value that no check expects, so the first check for 0 proves that the call wrote
    // the count.
    std::int32_t count = -1;
    // 3 + 0i: the first iterate is already outside.
    EXPECT_EQ(MandelbrotIterate(0, 0, 1.0, Corner{3.0, 0.0}, count), 9.0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ColorIndexFor(9.0, 0), 511);

    // -2 + 0i: the first iterate has magnitude exactly 4, which stops but stays black.
    EXPECT_EQ(MandelbrotIterate(0, 0, 1.0, Corner{-2.0, 0.0}, count), 4.0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ColorIndexFor(4.0, 0), 0);

    // 0 + 0i never leaves.
    const double magnitude = MandelbrotIterate(0, 0, 1.0, Corner{0.0, 0.0}, count);
    // 100 means no escape; a point that leaves on the hundredth iterate has count 99.
    EXPECT_EQ(count, 100);
    EXPECT_LT(magnitude, 4.0);
    EXPECT_EQ(ColorIndexFor(magnitude, count), 0);
}

TEST(EscapeTime, ColumnComesFirstAndRowsGrowTheImaginaryPart) {
    // Column 0, row 5 samples -2 + 1.25i; column 5, row 0 samples 0.5 - 1.25i.
    const std::pair<std::int32_t, std::int32_t> pixels[] = {{0, 5}, {5, 0}};
    const Corner points[] = {{-2.0, 1.25}, {0.5, -1.25}};
    for (int i = 0; i < 2; ++i) {
        std::int32_t count = -1;
        std::int32_t expectedCount = -2;
        const double magnitude =
            MandelbrotIterate(pixels[i].first, pixels[i].second, 0.5, kDefaultCorner, count);
        // A step of 0 makes the corner itself the sample, so this iterates the expected point
        // directly.
        const double expected = MandelbrotIterate(0, 0, 0.0, points[i], expectedCount);
        EXPECT_EQ(magnitude, expected) << "pixel " << i;
        EXPECT_EQ(count, expectedCount) << "pixel " << i;
    }
    std::int32_t count = -1;
    EXPECT_EQ(MandelbrotIterate(0, 5, 0.5, kDefaultCorner, count), 4.0 + 1.5625);
    EXPECT_EQ(count, 0);
}

TEST(EscapeTime, ColumnZeroOfTheDefaultRegionIsBlackOnlyOnTheRealAxis) {
    for (const std::int32_t size : {100, 200}) {
        SCOPED_TRACE(size);
        const double step = 2.5 / static_cast<double>(size);
        std::int32_t count = -1;
        const double onAxis = MandelbrotIterate(0, size / 2, step, kDefaultCorner, count);
        EXPECT_EQ(onAxis, 4.0);
        EXPECT_EQ(ColorIndexFor(onAxis, count), 0);
        for (const std::int32_t row : {size / 2 - 1, size / 2 + 1}) {
            // One row off the axis at size 100 the imaginary part is 0.025 either way, and 4 +
            // 0.000625 is already above 4, so the point escapes at count 0.
            const double magnitude = MandelbrotIterate(0, row, step, kDefaultCorner, count);
            EXPECT_EQ(ColorIndexFor(magnitude, count), 511) << "row " << row;
        }
    }
}

// The iteration as a compiler that contracts multiplies and adds into fused operations would
// compute it, to show that the pixels below tell the two apart.
std::int32_t FusedColourIndex(std::int32_t u, std::int32_t v, double step, bool fuseSample,
                              bool fuseIteration) {
    const Corner& c = kDefaultCorner;
    const double cr = fuseSample ? std::fma(u, step, c.left) : u * step + c.left;
    const double ci = fuseSample ? std::fma(v, step, c.top) : v * step + c.top;
    double x = 0.0;
    double y = 0.0;
    for (std::int32_t count = 0;; ++count) {
        // Both new values need the old x and y, so nextY is held back until x has been updated.
        const double nextY = fuseIteration ? std::fma(x + x, y, ci) : (x + x) * y + ci;
        x = (fuseIteration ? std::fma(x, x, -(y * y)) : x * x - y * y) + cr;
        y = nextY;
        const double magnitude = fuseIteration ? std::fma(x, x, y * y) : x * x + y * y;
        // An escape on the last iterate still counts as one: it returns the index for 99, not for
        // 100.
        if (magnitude >= 4.0 || count + 1 == 100) {
            return ColorIndexFor(magnitude, magnitude >= 4.0 ? count : 100);
        }
    }
}

TEST(EscapeTime, BoundaryPixelsAreComputedWithoutFusedMultiplyAdd) {
    struct Pixel {
        std::int32_t u, v, count, index;
        bool fuseSample, fuseIteration;  // the contraction that would change it
    };
    // Pixel (64, 552) samples -1.92 - 0.56i, whose squares 3.6864 and 0.3136 add up to 4. Row 1000
    // gives 1.25 - 1.25 = 0 only because the product is rounded before the addition; fused, a tiny
    // imaginary part remains and grows until the point escapes.
    const double step = 2.5 / 2000.0;
    // (1, 1000) lies exactly on the real axis; (64, 552) ends on magnitude 4 exactly.
    const Pixel pixels[] = {{1, 1000, 100, 0, true, false}, {64, 552, 0, 0, false, true}};
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(testing::Message() << "pixel (" << p.u << ", " << p.v << ")");
        std::int32_t count = -1;
        const double magnitude = MandelbrotIterate(p.u, p.v, step, kDefaultCorner, count);
        EXPECT_EQ(count, p.count);
        EXPECT_EQ(ColorIndexFor(magnitude, count), p.index);
        // With both flags off the local copy must give the expected index too, so the difference
        // below comes from the fusing alone.
        EXPECT_EQ(FusedColourIndex(p.u, p.v, step, false, false), p.index);
        EXPECT_NE(FusedColourIndex(p.u, p.v, step, p.fuseSample, p.fuseIteration), p.index);
    }
}

}  // namespace

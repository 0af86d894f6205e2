/*
 * Covers the way between a region, kept as left, top and side, and the decimal texts a user sees
 * and types, which give its centre and side. Shown turns a region into texts and ReadPlace turns
 * texts back, giving either a region or a refusal that names the field at fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/ModelSupport.h"
#include "view/RegionText.h"

namespace {

CStackItem Region(double left, double top, double side) {
    CStackItem region;
    region.m_dLeft = left;
    region.m_dTop = top;
    region.m_dSide = side;
    return region;
}

TypedPlace Shown(const CStackItem& region) {
    const RegionPlace place = PlaceOf(region);
    return {SignificantDigits(place.real), SignificantDigits(place.imaginary),
            SignificantDigits(place.side)};
}

// The texts shown, typed back, are the region itself, bit for bit, wherever it lies.
TEST(RegionText, TheShownPlaceReadsBackAsTheSameRegion) {
    // The fixed seed repeats the same draws on each run, so the index printed on failure leads
    // back to the same region.
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    // Drawing the exponent rather than the side spreads the sides over the magnitudes, from 1e-13
    // to about 3.16.
    std::uniform_real_distribution<double> exponent(-13.0, 0.5);
    for (int i = 0; i < 2000; ++i) {
        const CStackItem region =
            Region(coordinate(random), coordinate(random), std::pow(10.0, exponent(random)));
        const auto read = ReadPlace(Shown(region), region, 2000);
        ASSERT_TRUE(std::holds_alternative<CStackItem>(read));
        EXPECT_TRUE(SameBits(std::get<CStackItem>(read), region)) << i;
        const double side = region.m_dSide;
        EXPECT_EQ(ParseDecimal(SignificantDigits(side)), side);
    }
}

TEST(RegionText, ATypedPlaceGivesTheRegionAroundItsCentre) {
    const auto read = ReadPlace({" -0.5", "+0", "1e0 "}, CStackItem{}, 100);
    ASSERT_TRUE(std::holds_alternative<CStackItem>(read));
    // A centre of (-0.5, 0) and side 1 put the corner half a side back: left -0.5 - 0.5 = -1, top
    // 0 - 0.5 = -0.5.
    EXPECT_TRUE(SameBits(std::get<CStackItem>(read), Region(-1.0, -0.5, 1.0)));
    EXPECT_EQ(Shown(CStackItem{}).real, "-0.75");
}

TEST(RegionText, TextsThatAreNoPlaceThatCanBeDrawnAreRefusedWithTheFieldAtFault) {
    const struct {
        TypedPlace typed;
        PlaceField field;
    } cases[] = {
        {{"", "0", "1"}, PlaceField::Real},
        {{"0", "one", "1"}, PlaceField::Imaginary},
        {{"0", "0", "1,5"}, PlaceField::Side},
        {{"0", "0", "0"}, PlaceField::Side},
        {{"0", "0", "-1"}, PlaceField::Side},
        {{"0", "0", "inf"}, PlaceField::Side},
        {{"nan", "0", "1"}, PlaceField::Real},
        {{"0", "0", "1e400"}, PlaceField::Side},
        {{"+-1", "0", "1"}, PlaceField::Real},
        {{"1.5", "0", "1e-15"}, PlaceField::Side},  // past the precision of doubles
    };
    // In the last case each text is a number in itself, but doubles near 1.5 lie about 2.2e-16
    // apart, so a side of 1e-15 spans only four or five of them.
    for (const auto& c : cases) {
        const auto read = ReadPlace(c.typed, CStackItem{}, 100);
        ASSERT_TRUE(std::holds_alternative<PlaceRefusal>(read)) << c.typed.side;
        EXPECT_EQ(std::get<PlaceRefusal>(read).field, c.field) << c.typed.real << c.typed.side;
        EXPECT_FALSE(std::get<PlaceRefusal>(read).message.empty());
    }
}

}  // namespace

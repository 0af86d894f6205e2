/*
 * Checks the stack of regions behind zooming in, out and forward. A zoom in works out a new region
 * from the current one and the selection and pushes it; zooming out pops it and keeps it for
 * forward. Regions are compared bit for bit, so the order of the arithmetic matters as well as its
 * result.
 */
#include <gtest/gtest.h>

#include <bit>

#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

using modelsupport::FixedLayout;
using modelsupport::Region;
using platform::Rect;

namespace {

class ZoomStack : public ::testing::Test {
protected:
    CStackItem Current() const {
        CStackItem region;
        doc.GetCurrentRegion(region);
        return region;
    }

    platform::MemoryProfile profile;
    CTessaronDoc doc{profile};
    FixedLayout layout{100};
};

}  // namespace

TEST_F(ZoomStack, ANewStackHoldsTheDefaultRegion) {
    ASSERT_EQ(doc.GetRegionCount(), 1);
    EXPECT_TRUE(SameBits(Current(), Region(-2.0, -1.25, 2.5)));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ZoomStack, ZoomInPushesTheRegionUnderTheSelection) {
    struct Case {
        Rect selection;
        CStackItem expected;
    };
    // A selection is scaled by side / view width: left is -2.0 + 2.5 * 25 / 100 = -1.375, top is
    // -1.25 + 2.5 * 50 / 100 = 0, and the side is 2.5 * 50 / 100 = 1.25. Selecting the whole view
    // still pushes a second, equal region.
    const Case cases[] = {
        {Rect{25, 50, 75, 75}, Region(-1.375, 0.0, 1.25)},
        {Rect{0, 0, 100, 100}, Region(-2.0, -1.25, 2.5)},
        // The product comes before the division: 2.5 / 100 * 23 would give -1.4249999999999998.
        {Rect{23, 0, 24, 1}, Region(-1.425, -1.25, 0.025)},
    };
    for (const Case& c : cases) {
        CTessaronDoc fresh(profile);
        fresh.ZoomIn(c.selection, layout);
        CStackItem zoomed;
        fresh.GetCurrentRegion(zoomed);
        EXPECT_EQ(fresh.GetRegionCount(), 2);
        EXPECT_TRUE(fresh.IsModified());
        EXPECT_TRUE(SameBits(zoomed, c.expected))
            << zoomed.m_dLeft << " " << zoomed.m_dTop << " " << zoomed.m_dSide;
    }
    // Proves that the two orders of arithmetic really differ in their bits, so the third case can
    // tell them apart.
    EXPECT_NE(std::bit_cast<std::uint64_t>(-1.425),
              std::bit_cast<std::uint64_t>(2.5 / 100 * 23 - 2.0));
}

TEST_F(ZoomStack, ZoomInDividesByTheViewWidthAndIgnoresTheBottom) {
    // The side comes from the width alone, 2.5 * 20 / 200 = 0.25, even where the bottom lies above
    // the top, as 0 does.
    for (const std::int32_t bottom : {21, 60, 190, 0}) {
        CTessaronDoc fresh(profile);
        fresh.ZoomIn(Rect{40, 20, 60, bottom}, FixedLayout(200));
        CStackItem zoomed;
        fresh.GetCurrentRegion(zoomed);
        EXPECT_TRUE(SameBits(zoomed, Region(-1.5, -1.0, 0.25))) << bottom;
    }
}

TEST_F(ZoomStack, ZoomOutRestoresThePreviousRegionBitForBit) {
    doc.ZoomIn(Rect{13, 17, 61, 65}, layout);
    const CStackItem before = Current();
    doc.ZoomIn(Rect{3, 7, 33, 37}, layout);
    doc.SetModifiedFlag(false);
    doc.ZoomOut();
    EXPECT_TRUE(SameBits(Current(), before));
    EXPECT_TRUE(doc.IsModified());
    doc.ZoomOut();
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_TRUE(SameBits(Current(), CStackItem{}));
}

TEST_F(ZoomStack, ZoomOutOnAnEmptyStackChangesNothing) {
    // Leaves no region at all, below the one a document otherwise starts with; DeleteContents puts
    // the default back.
    doc.ClearStack();
    doc.ZoomOut();
    EXPECT_EQ(doc.GetRegionCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    doc.DeleteContents();
    EXPECT_EQ(doc.GetRegionCount(), 1);
}

TEST_F(ZoomStack, ForwardPushesBackWhatZoomOutPoppedUntilAnotherZoomOrNewDocument) {
    doc.ZoomIn(Rect{13, 17, 61, 65}, layout);
    const CStackItem first = Current();
    doc.ZoomIn(Rect{3, 7, 33, 37}, layout);
    const CStackItem second = Current();
    doc.ZoomOut();
    doc.ZoomOut();
    ASSERT_TRUE(doc.CanZoomForward());
    doc.SetModifiedFlag(false);
    // The region popped last comes back first, so the stack regrows in its old order: first, then
    // second.
    doc.ZoomForward();
    EXPECT_TRUE(SameBits(Current(), first));
    EXPECT_TRUE(doc.IsModified());
    doc.ZoomForward();
    EXPECT_TRUE(SameBits(Current(), second));
    EXPECT_FALSE(doc.CanZoomForward());
    doc.ZoomForward();  // nothing more forward: no change
    EXPECT_EQ(doc.GetRegionCount(), 3);

    doc.ZoomOut();
    doc.PushRegion(Region(0.0, 0.0, 1.0));  // any other zoom in
    EXPECT_FALSE(doc.CanZoomForward());
    // Popping gives forward something to hold again, so that the check after DeleteContents has
    // something to lose.
    doc.ZoomOut();
    doc.DeleteContents();  // New and Open
    EXPECT_FALSE(doc.CanZoomForward());
}

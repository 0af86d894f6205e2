/*
 * Checks how a document takes its resolution from the profile and gives it back, and which bytes
 * it stores. Every test makes its own MemoryProfile, declared before the document because the
 * document still writes to it while being destroyed. The last two tests set apart what a new
 * document resets from what clearing the contents leaves.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

using modelsupport::Bytes;
using modelsupport::FixedLayout;
using platform::MemoryProfile;
using platform::Rect;

TEST(Document, ResolutionSettingIsClampedTo100Through2000) {
    // A value outside the range becomes 100, not the nearer bound: 2001 gives 100, not 2000. The
    // empty case leaves the setting unwritten.
    const std::pair<std::optional<int>, int> cases[] = {
        {99, 100},   {100, 100}, {640, 640},          {2000, 2000},
        {2001, 100}, {-5, 100},  {std::nullopt, 100},
    };
    for (const auto& [stored, expected] : cases) {
        MemoryProfile profile;
        if (stored) {
            profile.WriteProfileInt("Settings", "Resolution", *stored);
        }
        const CTessaronDoc doc(profile);
        EXPECT_EQ(doc.GetResolution(), expected) << stored.value_or(0);
    }
}

TEST(Document, DestructionWritesTheResolutionBack) {
    MemoryProfile profile;
    profile.WriteProfileInt("Settings", "Resolution", 5000);
    {
        CTessaronDoc doc(profile);
        // Reading the bad 5000 doesn't repair it in the profile; the write comes at the end of the
        // scope.
        EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 0), 5000);
        doc.SetResolution(640);
    }
    EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 0), 640);
    const CTessaronDoc next(profile);
    EXPECT_EQ(next.GetResolution(), 640);
}

TEST(Document, ANewDocumentStoresTheThirtyTwoKnownBytes) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    // Little-endian: the resolution 100, the count 1, then the doubles -2.0, -1.25 and 2.5 of the
    // default region.
    const Bytes expected{0x64, 0, 0, 0, 1, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0,    0xC0,
                         0,    0, 0, 0, 0, 0, 0xF4, 0xBF, 0, 0, 0, 0, 0, 0, 0x04, 0x40};
    EXPECT_EQ(modelsupport::Store(doc), expected);
}

TEST(Document, StoresTheStackBottomFirst) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    doc.ZoomIn(Rect{25, 50, 75, 75}, FixedLayout(100));
    doc.ZoomIn(Rect{10, 10, 20, 20}, FixedLayout(100));
    const Bytes bytes = modelsupport::Store(doc);
    // Two 4-byte integers and three regions of 24 bytes: 8 + 3 * 24 = 80. Record 1 thus takes up
    // bytes 32 to 55.
    ASSERT_EQ(bytes.size(), 80u);
    EXPECT_EQ(bytes[4], 3);
    for (int i = 0; i < 3; ++i) {
        const Bytes record(bytes.begin() + 8 + 24 * i, bytes.begin() + 32 + 24 * i);
        EXPECT_EQ(record, modelsupport::Record(doc.GetStack()[static_cast<std::size_t>(i)]));
    }
}

TEST(Document, NewKeepsTheResolutionAndResetsTheStack) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    doc.SetResolution(1230);
    doc.ZoomIn(Rect{25, 50, 75, 75}, FixedLayout(1230));
    doc.SetPathName("/tmp/some.tsn");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetResolution(), 1230);
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_TRUE(SameBits(doc.GetStack()[0], CStackItem{}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST(Document, DeleteContentsLeavesTheResolutionAndTheFlag) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    doc.SetResolution(300);
    doc.ZoomIn(Rect{25, 50, 75, 75}, FixedLayout(300));
    doc.DeleteContents();
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_EQ(doc.GetResolution(), 300);
    // The flag was set by ZoomIn; unlike OnNewDocument, DeleteContents doesn't clear it.
    EXPECT_TRUE(doc.IsModified());
}

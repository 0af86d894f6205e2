/*
 * Checks the iteration limit from its formula through the document, its file and the profile to
 * the menu command. A choice is a limit and an automatic flag; at its default the file stays
 * plain, otherwise an extension block follows the regions. The helpers build such blocks, intact
 * or damaged, and load them, while the fake prompt and the counting view stand in for the dialog
 * and the window. The command test needs a prompt set before its handler is enabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/CommandIds.h"
#include "model/IterationsPrompt.h"
#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

using modelsupport::Bytes;
using modelsupport::DocumentBytes;
using modelsupport::Region;
using platform::MemoryProfile;

namespace {

// The extension block of a limit and flags, as the file holds it.
Bytes Extension(std::int32_t limit, std::int32_t flags, std::int32_t length = 8,
                const char* tag = "ITER") {
    // The tag, the length and two integers make 16 bytes. The default length 8 counts just the
    // limit and the flags; another length changes only the header, as 8 bytes still follow it,
    // which gives a mismatched block.
    platform::Archive ar = platform::Archive::ForStoring();
    for (int i = 0; i < 4; ++i) {
        ar.WriteByte(static_cast<std::uint8_t>(tag[i]));
    }
    ar.WriteInt32(length);
    ar.WriteInt32(limit);
    ar.WriteInt32(flags);
    return ar.StoredBytes();
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void Load(CTessaronDoc& doc, const Bytes& bytes) {
    platform::Archive ar = platform::Archive::ForLoading(bytes);
    doc.Serialize(ar);
}

// Answers the dialog as told: OK with a choice, or Cancel when there is none.
class FakeIterationsPrompt : public IterationsPrompt {
public:
    bool AskIterations(IterationChoice& choice, double side) override {
        // Noted before the answer is looked at, so a cancelled dialog also shows which side it was
        // given. On Cancel the choice stays as it came in.
        shownSide = side;
        if (answer) {
            choice = *answer;
        }
        return answer.has_value();
    }

    std::optional<IterationChoice> answer;
    double shownSide = 0.0;
};

class CountingView : public platform::DocumentView {
public:
    void OnUpdate(platform::DocumentView*) override { ++updates; }
    int updates = 0;
};

}  // namespace

TEST(IterationLimit, TheAutomaticLimitGrowsWithTheSquareOfTheDepth) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values fit 100 * (1 + d)^2 with d = log10(2.5 / side), in whole hundreds: side 2.5e-5
    // has d = 5 and gives 3600. Sides wider than 2.5 stay at 100, the top is 1000000, a negative
    // side counts by its size, and zero or NaN gives 100.
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 100},     {10.0, 100},       {0.25, 400},     {2.5e-5, 3600}, {2.5e-10, 12100},
        {1e-14, 23700}, {1e-300, 1000000}, {-2.5e-5, 3600}, {0.0, 100},     {nan, 100},
    };
    for (const auto& [side, expected] : cases) {
        EXPECT_EQ(AutomaticIterationLimit(side), expected) << side;
    }
}

TEST(IterationsDocument, AtTheDefaultTheFileIsAsBeforeAndOtherwiseCarriesTheBlock) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    const Bytes plain = modelsupport::Store(doc);
    ASSERT_EQ(plain.size(), 32u);
    doc.SetIterationChoice(IterationChoice{5000, false});
    EXPECT_EQ(modelsupport::Store(doc), Join(plain, Extension(5000, 0)));
    // The limit is the default one here, but the automatic flag alone is enough to make the block
    // appear, with flags 1.
    doc.SetIterationChoice(IterationChoice{100, true});
    EXPECT_EQ(modelsupport::Store(doc), Join(plain, Extension(100, 1)));
    doc.SetIterationChoice(IterationChoice{});
    EXPECT_EQ(modelsupport::Store(doc), plain);
}

TEST(IterationsDocument, OpensTheBlockAndIgnoresOneThatIsDamagedOrUnknown) {
    const std::vector<CStackItem> regions{CStackItem{}, Region(-0.75, 0.1, 0.01)};
    const Bytes file = DocumentBytes(300, 2, regions);
    const Bytes block = Extension(5000, 0);
    struct Case {
        const char* name;
        Bytes tail;
        IterationChoice expected;
    };
    // A limit outside 100 to 1000000 isn't moved to the nearer bound: the whole block is dropped
    // and the default choice stands. The same goes for the block cut to 15 of its 16 bytes, while
    // the regions and resolution before it still load.
    const Case cases[] = {
        {"none", {}, {}},
        {"limit", Extension(10000, 0), {10000, false}},
        {"automatic", Extension(2500, 1), {2500, true}},
        {"highest", Extension(1000000, 0), {1000000, false}},
        {"too low", Extension(99, 0), {}},
        {"too high", Extension(1000001, 0), {}},
        {"unknown flags", Extension(5000, 2), {}},
        {"other length", Extension(5000, 0, 12), {}},
        {"other tag", Extension(5000, 0, 8, "ITEX"), {}},
        {"cut short", Bytes(block.begin(), block.end() - 1), {}},
        {"stray bytes", Bytes{1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        CTessaronDoc doc(profile);
        // A choice no case expects, so that a load which left the old choice in place would fail,
        // even where the default is expected.
        doc.SetIterationChoice(IterationChoice{777, false});
        Load(doc, Join(file, c.tail));
        EXPECT_EQ(doc.GetIterationChoice(), c.expected) << c.name;
        EXPECT_EQ(doc.GetRegionCount(), 2) << c.name;
        EXPECT_EQ(doc.GetResolution(), 300) << c.name;
    }
}

TEST(IterationsDocument, TheLimitInForceFollowsTheCurrentRegionWhenAutomatic) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    // While the choice is automatic the 700 is kept but not used: the default region's side of 2.5
    // gives 100.
    doc.SetIterationChoice(IterationChoice{700, true});
    EXPECT_EQ(doc.GetIterationLimit(), 100);
    // One pixel of a 100 pixel view: the side becomes 2.5 * 1 / 100 = 0.025, two powers of ten
    // down, so the limit is 900.
    doc.ZoomIn(platform::Rect{0, 0, 1, 1}, modelsupport::FixedLayout(100));
    EXPECT_EQ(doc.GetIterationLimit(), AutomaticIterationLimit(0.025));
    doc.ZoomOut();
    EXPECT_EQ(doc.GetIterationLimit(), 100);
    doc.SetIterationChoice(IterationChoice{700, false});
    EXPECT_EQ(doc.GetIterationLimit(), 700);
}

TEST(IterationsDocument, TheProfileKeepsTheLastChoiceAndABadOneFallsBackTo100) {
    const std::pair<int, IterationChoice> stored[] = {
        {100, {}}, {4000, {4000, false}}, {1000000, {1000000, false}},
        {99, {}},  {1000001, {}},         {-1, {}},
    };
    for (const auto& [value, expected] : stored) {
        MemoryProfile profile;
        profile.WriteProfileInt("Settings", "Iterations", value);
        const CTessaronDoc doc(profile);
        EXPECT_EQ(doc.GetIterationChoice(), expected) << value;
    }
    MemoryProfile profile;
    {
        CTessaronDoc doc(profile);
        doc.SetIterationChoice(IterationChoice{3000, true});
        // A file opened afterwards does not change what new documents take.
        Load(doc, DocumentBytes(100, 1, {CStackItem{}}));
        // The loaded file has no block, so it shows the default choice, yet the 3000 set by hand
        // remains the one for new documents, and DeleteContents brings it back.
        EXPECT_EQ(doc.GetIterationChoice(), IterationChoice{});
        doc.DeleteContents();
        EXPECT_EQ(doc.GetIterationChoice(), (IterationChoice{3000, true}));
    }
    EXPECT_EQ(profile.GetProfileInt("Settings", "Iterations", 0), 3000);
    EXPECT_EQ(profile.GetProfileInt("Settings", "AutomaticIterations", 0), 1);
    const CTessaronDoc next(profile);
    EXPECT_EQ(next.GetIterationChoice(), (IterationChoice{3000, true}));
}

TEST(IterationsCommand, ANewChoiceIsTakenMarkedAndDrawnAndTheSameOneChangesNothing) {
    MemoryProfile profile;
    CTessaronDoc doc(profile);
    FakeIterationsPrompt prompt;
    CountingView view;
    doc.AddView(view);
    // The list is kept in a local because command points into it for the rest of the test. Its
    // isEnabled looks at the document anew at each call, so the same handler turns enabled once
    // the prompt is set.
    const auto handlers = doc.CommandHandlers();
    const auto command = std::find_if(handlers.begin(), handlers.end(),
                                      [](const auto& h) { return h.id == ID_VIEW_ITERATIONS; });
    ASSERT_NE(command, handlers.end());
    EXPECT_FALSE(command->isEnabled());
    doc.SetIterationsPrompt(&prompt);
    EXPECT_TRUE(command->isEnabled());

    command->run();  // cancelled
    // Equal to the choice the document already has, so OK must act like Cancel: no modified flag
    // and no view update.
    prompt.answer = IterationChoice{};
    command->run();  // the same choice
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.updates, 0);
    EXPECT_EQ(prompt.shownSide, 2.5);

    prompt.answer = IterationChoice{20000, false};
    command->run();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(doc.GetIterationLimit(), 20000);
    EXPECT_EQ(doc.GetRegionCount(), 1);
    // The view is declared after the document and so destroyed before it; taking it out first
    // keeps the document from holding a view that is gone.
    doc.RemoveView(view);
}

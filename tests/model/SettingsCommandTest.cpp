/*
 * Checks the command that asks for a new resolution, and the rounding rule for such values. The
 * fixture joins a document at resolution 300 to a fake prompt and a counting view; a test sets the
 * prompt's answer, runs the command, then looks at the resolution, the modified flag and the
 * update count. The last test follows a chosen value into the stored bytes and the profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "model/CommandIds.h"
#include "model/Resolution.h"
#include "model/SettingsPrompt.h"
#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

using modelsupport::FixedLayout;

namespace {

// Answers the dialog as told: OK with a value, or Cancel when there is none.
class FakeSettingsPrompt : public SettingsPrompt {
public:
    bool AskResolution(std::int32_t& resolution) override {
        // Keeps the value the dialog was opened with, before an answer overwrites it.
        shown = resolution;
        if (answer) {
            resolution = *answer;
        }
        return answer.has_value();
    }

    std::optional<std::int32_t> answer;
    std::optional<std::int32_t> shown;
};

class CountingView : public platform::DocumentView {
public:
    void OnUpdate(platform::DocumentView*) override { ++updates; }
    int updates = 0;
};

class SettingsCommandTest : public ::testing::Test {
protected:
    SettingsCommandTest() {
        doc.SetSettingsPrompt(&prompt);
        doc.AddView(view);
        // Setting the value directly neither marks the document nor updates the view: the cancel
        // test relies on finding both untouched.
        doc.SetResolution(300);
    }
    ~SettingsCommandTest() override { doc.RemoveView(view); }

    const platform::CommandHandler* Settings() const {
        const auto handlers = doc.CommandHandlers();
        const auto found = std::find_if(handlers.begin(), handlers.end(),
                                        [](const auto& h) { return h.id == ID_VIEW_SETTINGS; });
        return found != handlers.end() ? &*found : nullptr;
    }

    // Declared before the document, and so destroyed after it, because the document writes its
    // resolution to the profile when it goes.
    platform::MemoryProfile profile;
    CTessaronDoc doc{profile};
    FakeSettingsPrompt prompt;
    CountingView view;
};

}  // namespace

TEST(NormalizeResolution, RoundsDownToTensWithinTheRangeAndGives100Outside) {
    // Inside 100 to 2000 the last digit is dropped, never rounded up: 1999 gives 1990. Outside,
    // the result is 100 on both sides, so 2001 doesn't become 2000.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-5, 100},    {0, 100},         {99, 100},        {100, 100},   {155, 150},
        {1234, 1230}, {1955, 1950},     {1999, 1990},     {2000, 2000}, {2001, 100},
        {5000, 100},  {INT32_MIN, 100}, {INT32_MAX, 100},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(NormalizeResolution(value), expected) << value;
    }
}

TEST_F(SettingsCommandTest, ANewValueIsTakenMarkedAndShownOnTheSameRegion) {
    doc.ZoomIn(platform::Rect{10, 10, 60, 60}, FixedLayout(300));
    // ZoomIn has set the flag; cleared here, it can only be the command that sets it again.
    doc.SetModifiedFlag(false);
    const std::vector<CStackItem> stack = doc.GetStack();
    prompt.answer = 500;

    ASSERT_NE(Settings(), nullptr);
    Settings()->run();

    EXPECT_EQ(prompt.shown, 300);
    EXPECT_EQ(doc.GetResolution(), 500);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.updates, 1);
    ASSERT_EQ(doc.GetStack().size(), stack.size());
    EXPECT_TRUE(SameBits(doc.GetStack().back(), stack.back()));
}

TEST_F(SettingsCommandTest, CancelOrTheSameValueChangesNothing) {
    // The empty answer is Cancel; 300 is OK with the value the fixture already set.
    for (const std::optional<std::int32_t> answer : {std::optional<std::int32_t>{}, {300}}) {
        prompt.answer = answer;
        doc.OnSettings();
        EXPECT_EQ(doc.GetResolution(), 300);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(view.updates, 0);
    }
}

TEST_F(SettingsCommandTest, IsUnavailableWithoutADialog) {
    ASSERT_NE(Settings(), nullptr);
    EXPECT_TRUE(Settings()->isEnabled());
    doc.SetSettingsPrompt(nullptr);
    EXPECT_FALSE(Settings()->isEnabled());
}

TEST(SettingsCommand, TheChosenValueIsWhatASaveStoresAndTheProfileKeeps) {
    platform::MemoryProfile profile;
    FakeSettingsPrompt prompt;
    prompt.answer = 1950;
    {
        CTessaronDoc doc(profile);
        doc.SetSettingsPrompt(&prompt);
        doc.OnSettings();
        const modelsupport::Bytes bytes = modelsupport::Store(doc);
        // 1950 = 7 * 256 + 158, so the file starts with the bytes 158, 7, 0, 0. The profile is
        // read only after this scope, once the document's destructor has run.
        EXPECT_EQ(modelsupport::Bytes(bytes.begin(), bytes.begin() + 4),
                  (modelsupport::Bytes{1950 % 256, 1950 / 256, 0, 0}));
    }
    EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 0), 1950);
}

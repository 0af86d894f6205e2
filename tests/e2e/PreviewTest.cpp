/*
 * Opens the print preview from the File menu by keyboard, waits until the image has left the
 * screen, then expects Escape to bring it back at the same place.
 */
#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using PrintPreview = E2eTest;

TEST_F(PrintPreview, EscLeavesThePreviewForTheImage) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    desktop->Key(QStringLiteral("alt+f"));
    desktop->Key(QStringLiteral("v"));
    ASSERT_TRUE(e2e::Eventually([&] { return !e2e::Locate(x->GrabScreen(), whole); }))
        << "no preview in place of the image";
    desktop->Key(QStringLiteral("Escape"));
    EXPECT_EQ(WaitForImage(whole), origin) << "Esc did not end the preview";
}

}  // namespace

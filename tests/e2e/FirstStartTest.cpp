#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using FirstStart = E2eTest;

TEST_F(FirstStart, ShowsTheWholeSetUnderBothBarsWithTheIdlePrompt) {
    StartWithTheWholeSet();  // the caption and the image, pixel for pixel
    ASSERT_FALSE(HasFailure());
    const QImage shown = x->GrabWindow(window, desktop->Geometry(window).size());
    // The buttons that are available at the start show their pictures as they are drawn.
    const QImage strip = QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/toolbar.xpm"))
                             .convertToFormat(QImage::Format_ARGB32);
    for (const int button : {0, 1, 2, 3, 6, 7}) {
        EXPECT_TRUE(e2e::Locate(shown, strip.copy(button * 16, 0, 16, 15)))
            << "tool-bar button " << button + 1 << " is not shown";
    }
    EXPECT_TRUE(WaitForText(window, QStringLiteral("For Help, press F1")));
}

}  // namespace

/*
 * Hands the program to a helper script that runs in a message bus session of its own, takes what
 * the script prints as text, and looks for expected pieces of lines in it. Where a tool or the
 * Python module is missing, the test is skipped.
 */
#include <QFileInfo>

#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using ScreenReader = E2eTest;

// The accessible tree, read over AT-SPI as a screen reader reads it, names the image and says
// what it shows, and names each tool-bar button by its tool tip.
TEST_F(ScreenReader, ReadsTheImagesNameAndDescriptionAndTheButtonsNames) {
    RequireTools({QStringLiteral("dbus-run-session"), QStringLiteral("xdotool")});
    const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    const QString python = QStringLiteral("/usr/bin/python3");
    // Python exits with an error when the import fails, which is how a missing module is noticed.
    if (!QFileInfo::exists(launcher) ||
        !e2e::RunTool(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")},
                      Environment())
             .Ok()) {
        GTEST_SKIP() << "at-spi2-core or python3-pyatspi is not installed";
    }
    const e2e::ToolResult tree =
        e2e::RunTool(QStringLiteral("dbus-run-session"),
                     {QStringLiteral("--"),
                      QStringLiteral(TESSARON_SOURCE_DIR "/tests/e2e/helpers/accessible-tree.sh"),
                      QStringLiteral(TESSARON_PROGRAM), QStringLiteral("Untitled - Tessaron")},
                     Environment());
    ASSERT_TRUE(tree.Ok()) << tree.err.toStdString();
    const QString text = QString::fromUtf8(tree.out);
    // The separator after each button's name fixes where the name ends, so a longer name that
    // starts with New does not match.
    for (const QString& line :
         {QStringLiteral("] Mandelbrot set image | Region left -2, top -1.25, side 2.5; 100 by "
                         "100 pixels; "),
          QStringLiteral("[push button] New | "), QStringLiteral("[push button] Zoom In | "),
          QStringLiteral("[push button] About | ")}) {
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin\n" << text.toStdString();
    }
    // A menu text holds its shortcut after a tab; a button named by that text would be read out
    // with the shortcut.
    EXPECT_FALSE(text.contains(QStringLiteral("[push button] New\tCtrl+N"))) << text.toStdString();
}

}  // namespace

#include <QFileInfo>
#include <QRegularExpression>

#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

class ScreenReader : public E2eTest {
protected:
    // The accessible tree, read over AT-SPI as a screen reader reads it, after the keys were
    // pressed in the window and once it holds the awaited text.
    QString Tree(const QStringList& keys = {}, const QString& awaits = {}) {
        RequireTools({QStringLiteral("dbus-run-session"), QStringLiteral("xdotool")});
        if (IsSkipped()) {
            return {};
        }
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo::exists(launcher) ||
            !e2e::RunTool(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")},
                          Environment())
                 .Ok()) {
            []() { GTEST_SKIP() << "at-spi2-core or python3-pyatspi is not installed"; }();
            return {};
        }
        extraEnvironment.insert(QStringLiteral("TREE_AWAITS"), awaits);
        const e2e::ToolResult tree = e2e::RunTool(
            QStringLiteral("dbus-run-session"),
            QStringList{QStringLiteral("--"),
                        QStringLiteral(TESSARON_SOURCE_DIR "/tests/e2e/helpers/accessible-tree.sh"),
                        QStringLiteral(TESSARON_PROGRAM), QStringLiteral("Untitled - Tessaron")}
                << keys,
            Environment());
        EXPECT_TRUE(tree.Ok()) << tree.err.toStdString();
        return QString::fromUtf8(tree.out);
    }
};

// The image is named and says what it shows, and the window inside it is named too; each
// tool-bar button is named by its tool tip, each menu item by its text without its key.
TEST_F(ScreenReader, ReadsTheImagesNameAndDescriptionAndTheButtonsNames) {
    const QString text = Tree();
    if (IsSkipped()) {
        return;
    }
    for (const QString& line :
         {QStringLiteral("] Mandelbrot set image | Region left -2, top -1.25, side 2.5; 100 by "
                         "100 pixels; "),
          QStringLiteral("[push button] New | "), QStringLiteral("[push button] Zoom In | "),
          QStringLiteral("[push button] About | "), QStringLiteral("[menu item] New | "),
          QStringLiteral("[menu item] Forward | ")}) {
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QLatin1Char('\t')))
        << "a name holds its key: " << text.toStdString();
    const QRegularExpression namedViewport(
        QStringLiteral("Mandelbrot set image \\| Region[^\\n]*\\n *\\[[a-z ]+\\] Mandelbrot set "
                       "image \\| \\n"));
    EXPECT_TRUE(text.contains(namedViewport)) << text.toStdString();
}

// Tab keeps the keyboard on the image, where the arrows place the square the description names.
TEST_F(ScreenReader, TabReachesTheImageAndItsDescriptionNamesTheKeyboardsSquare) {
    const QString square = QStringLiteral("Square selected from pixel 30, 25, side 50 pixels.");
    const QString text =
        Tree({QStringLiteral("Tab"), QStringLiteral("Right"), QStringLiteral("Right")}, square);
    if (IsSkipped()) {
        return;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("pixels; drawn. ") + square)) << text.toStdString();
}

}  // namespace

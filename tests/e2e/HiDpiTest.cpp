#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>
#include <cmath>
#include <string>

#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using AtTwiceTheScale = E2eTest;

constexpr int kScale = 2;

// The pixel art as a screen of that scale must show it: each pixel a block of whole pixels.
QImage InBlocks(const QImage& picture, int factor) {
    QImage blocks(picture.size() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < blocks.height(); ++y) {
        for (int x = 0; x < blocks.width(); ++x) {
            blocks.setPixel(x, y, picture.pixel(x / factor, y / factor));
        }
    }
    return blocks;
}

// The greyed picture of a disabled button, as the style makes it from the blocks.
QImage Greyed(const QImage& blocks) {
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()
        ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(blocks), &option)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

TEST_F(AtTwiceTheScale, TheToolBarAndTheAboutIconShowTheirPixelArtInWholePixels) {
    extraEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(kScale));
    e2e::Program& started = StartTessaron();
    window = MainWindow(started, QStringLiteral("Untitled - Tessaron"));
    ASSERT_FALSE(window.isEmpty()) << started.Output().toStdString();
    const QImage strip = QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/toolbar.xpm"))
                             .convertToFormat(QImage::Format_ARGB32);
    // New, Open, Save, Copy, Print and About are available at the start; Zoom In and Zoom Out
    // are not, and show greyed. The window is larger than the screen, so the screen is read.
    for (const int button : {0, 1, 2, 3, 4, 5, 6, 7}) {
        const QImage blocks = InBlocks(strip.copy(button * 16, 0, 16, 15), kScale);
        const QImage shown = button == 4 || button == 5 ? Greyed(blocks) : blocks;
        EXPECT_TRUE(e2e::Eventually([&] {
            return e2e::Locate(x->GrabScreen(), shown).has_value();
        })) << "tool-bar button "
            << button + 1 << " is not shown in whole pixels";
    }

    desktop->Key(QStringLiteral("alt+h"));
    desktop->Key(QStringLiteral("a"));
    const QString about = desktop->WaitForWindow(started.Pid(), QStringLiteral("About Tessaron"));
    ASSERT_FALSE(about.isEmpty());
    const QImage icon =
        InBlocks(QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/icons/tessaron-32.xpm"))
                     .convertToFormat(QImage::Format_ARGB32),
                 kScale);
    EXPECT_TRUE(e2e::Eventually([&] {
        return e2e::Locate(x->GrabWindow(about, desktop->Geometry(about).size()), icon).has_value();
    })) << "the About icon is not shown in whole pixels";
}

class AtAFractionalScale : public E2eTest, public ::testing::WithParamInterface<double> {};

// At 1.25, 1.5 and 1.75 each button shows its picture copied by the nearest pixel, with no
// smoothing: no colour that the picture (or its greyed form) lacks.
TEST_P(AtAFractionalScale, TheToolBarShowsItsPixelArtWithoutSmoothing) {
    const double scale = GetParam();
    extraEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    e2e::Program& started = StartTessaron();
    window = MainWindow(started, QStringLiteral("Untitled - Tessaron"));
    ASSERT_FALSE(window.isEmpty()) << started.Output().toStdString();
    const QImage strip = QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/toolbar.xpm"))
                             .convertToFormat(QImage::Format_ARGB32);
    const QSize device(static_cast<int>(std::lround(16 * scale)),
                       static_cast<int>(std::lround(15 * scale)));
    for (const int button : {0, 1, 2, 3, 4, 5, 6, 7}) {
        const QImage nearest = strip.copy(button * 16, 0, 16, 15)
                                   .scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage shown = button == 4 || button == 5 ? Greyed(nearest) : nearest;
        EXPECT_TRUE(e2e::Eventually([&] {
            return e2e::Locate(x->GrabScreen(), shown).has_value();
        })) << "tool-bar button "
            << button + 1 << " is smoothed at " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, AtAFractionalScale, ::testing::Values(1.25, 1.5, 1.75),
                         [](const ::testing::TestParamInfo<double>& scale) {
                             return "Percent" + std::to_string(std::lround(scale.param * 100));
                         });

}  // namespace

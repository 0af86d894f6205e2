#include "support/E2eTest.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

class TheMainWindow : public E2eTest {
protected:
    TheMainWindow() { screenSize = QSize(1600, 1200); }

    // File > Exit, with nothing to save.
    void Exit() {
        desktop->Key(QStringLiteral("alt+f"));
        desktop->Key(QStringLiteral("x"));
        ASSERT_TRUE(program->WaitForExit());
    }
};

// At the first start the window grows to show a 1000 x 1000 image whole; a window the user
// moved and resized comes back so at the next start.
TEST_F(TheMainWindow, FitsTheImageAtTheFirstStartAndKeepsItsPlaceAcrossStarts) {
    const testsupport::Bytes large = Document(1000, {kWholeSet});
    const QString path = File(QStringLiteral("large.tsn"));
    testsupport::WriteBytes(path.toStdString(), large);
    program = &StartTessaron({path});
    window = MainWindow(*program, QStringLiteral("large.tsn - Tessaron"));
    ASSERT_FALSE(window.isEmpty()) << program->Output().toStdString();
    EXPECT_TRUE(WaitForImage(Render(large))) << "the window does not show the whole image";

    const QRect placed(200, 150, 700, 600);
    desktop->Place(window, placed);
    ASSERT_TRUE(e2e::Eventually([&] { return desktop->Geometry(window) == placed; }));
    Exit();

    program = &StartTessaron();
    window = MainWindow(*program, QStringLiteral("Untitled - Tessaron"));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(e2e::Eventually([&] { return desktop->Geometry(window) == placed; }))
        << "the window came back at " << desktop->Geometry(window).x() << ", "
        << desktop->Geometry(window).y() << ", " << desktop->Geometry(window).width() << " x "
        << desktop->Geometry(window).height();
}

}  // namespace

/*
 * Drags three files with the real pointer from a second program onto the window and checks that
 * they open in the order they were given. The last file is judged by the caption and the image,
 * and the whole order by the recent-file list, which is read from the settings file once the
 * program has ended.
 */
#include <QSettings>
#include <thread>

#include "support/E2eTest.h"
#include "support/ModelSupport.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;
using modelsupport::Region;
using namespace std::chrono_literals;

using DroppingFiles = E2eTest;

TEST_F(DroppingFiles, FilesDraggedFromAnotherProgramOpenEachInTurn) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    QStringList files;
    std::vector<testsupport::Bytes> documents;
    // Each document has another left edge, so the image of the last one cannot be taken for an
    // earlier one.
    for (const double left : {-1.5, -1.0, -0.5}) {
        documents.push_back(Document(100, {kWholeSet, Region(left, -0.5, 1.0)}));
        // The count is taken before the name is added, so the names run from drop 1.tsn to drop
        // 3.tsn.
        files << File(QStringLiteral("drop %1.tsn").arg(files.size() + 1));
        testsupport::WriteBytes(files.back().toStdString(), documents.back());
    }
    e2e::Program& source = Start(QStringLiteral(DRAG_SOURCE), files);
    const QString sourceWindow =
        desktop->WaitForWindow(source.Pid(), QStringLiteral("Drag Source"));
    ASSERT_FALSE(sourceWindow.isEmpty()) << source.Output().toStdString();

    // A person's drag: press in the source, move over the window in a few steps, let go.
    const QRect from = desktop->Geometry(sourceWindow);
    desktop->MoveTo(from.center());
    desktop->Press();
    for (const QPoint step : {from.center() - QPoint(30, 30), origin + QPoint(200, 100),
                              origin + QPoint(50, 50), origin + QPoint(52, 50)}) {
        std::this_thread::sleep_for(100ms);
        desktop->MoveTo(step);
    }
    std::this_thread::sleep_for(100ms);
    desktop->Release();
    // The line break shows that the source has written its whole answer, so the comparison below
    // does not see half of it.
    ASSERT_TRUE(e2e::Eventually([&] { return source.Output().contains(QStringLiteral("\n")); }));
    EXPECT_EQ(source.Output(), QStringLiteral("taken\n")) << "the window did not take the files";

    // The caption may still name an earlier file at first, so it is polled until the last one is
    // reached.
    EXPECT_TRUE(e2e::Eventually([&] {
        return desktop->Title(window) == QStringLiteral("drop 3.tsn - Tessaron");
    })) << desktop->Title(window).toStdString();
    EXPECT_EQ(WaitForImage(Render(documents.back())), origin);

    // Each one opened in turn, so the recent-file list written at exit holds all three.
    desktop->Key(QStringLiteral("alt+f"));
    desktop->Key(QStringLiteral("x"));
    ASSERT_TRUE(program->WaitForExit());
    const QSettings settings(sandbox.ConfigHome() + QStringLiteral("/Orvanta/Tessaron.conf"),
                             QSettings::IniFormat);
    // The newest file comes first: File1 is the third one dropped.
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), files[2]);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString(), files[1]);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File3")).toString(), files[0]);
}

}  // namespace

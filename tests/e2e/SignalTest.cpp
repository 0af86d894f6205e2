/*
 * Ends the program by each of three signals while a save question is open, then reads the settings
 * file and the document from disk. Every round starts a new process on the same document, changes
 * it by a zoom and raises the question before the signal is sent.
 */
#include <QFile>
#include <QSettings>

#include <csignal>

#include "support/E2eTest.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

using EndingBySignal = E2eTest;

// The session's end (SIGHUP), Ctrl+C in a terminal (SIGINT) and kill (SIGTERM) end the program
// as File > Exit does without the save question, even while a question is up: its settings are
// written, its changes lost.
TEST_F(EndingBySignal, WritesTheResolutionAndTheRecentFilesAsExitWould) {
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    const testsupport::Bytes document = Document(200, {kWholeSet});
    testsupport::WriteBytes(path.toStdString(), document);
    const QString settings = sandbox.ConfigHome() + QStringLiteral("/Orvanta/Tessaron.conf");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A file left by the previous round would pass the checks below even if this signal wrote
        // nothing.
        QFile::remove(settings);
        e2e::Program& started = StartTessaron({path});
        ASSERT_FALSE(MainWindow(started, QStringLiteral("Sea Horse.tsn - Tessaron")).isEmpty())
            << started.Output().toStdString();
        const QImage image = Render(document);
        const std::optional<QPoint> origin = WaitForImage(image);
        ASSERT_TRUE(origin);
        ASSERT_TRUE(DragSquare(*origin, image, QPoint(20, 30), QPoint(60, 64)));
        desktop->Key(QStringLiteral("F2"));
        ASSERT_TRUE(e2e::Eventually([&] { return !e2e::Locate(x->GrabScreen(), image); }));
        // New on the zoomed, unsaved document raises the save question, which is left unanswered
        // when the signal arrives.
        desktop->Key(QStringLiteral("ctrl+n"));
        ASSERT_FALSE(desktop->WaitForWindow(started.Pid(), QStringLiteral("Tessaron")).isEmpty());

        ASSERT_EQ(::kill(static_cast<pid_t>(started.Pid()), signal), 0);
        ASSERT_TRUE(started.WaitForExit());
        EXPECT_EQ(started.ExitCode(), 0) << started.Output().toStdString();
        QSettings written(settings, QSettings::IniFormat);
        EXPECT_EQ(written.value(QStringLiteral("Recent File List/File1")).toString().toStdString(),
                  path.toStdString());
        // The document was made at 200, so opening it has set the resolution that is expected
        // here.
        EXPECT_EQ(written.value(QStringLiteral("Settings/Resolution")).toInt(), 200);
        EXPECT_EQ(testsupport::ReadBytes(path.toStdString()), document);
    }
}

}  // namespace

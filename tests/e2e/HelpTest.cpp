/*
 * Starts the program twice with a search path of one folder, first with an opener in it that fails
 * and then with none, and expects the same message after F1 both times.
 */
#include <QDir>
#include <QFile>

#include <csignal>

#include "support/E2eTest.h"
#include "support/QtFiles.h"

namespace {

using e2e::E2eTest;

using AskingForHelp = E2eTest;

// F1 where the desktop's opener is missing, or fails to hand the page to a browser.
TEST_F(AskingForHelp, WithoutABrowserF1SaysHelpFailedToLaunch) {
    const QString tools = File(QStringLiteral("tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString opener = tools + QStringLiteral("/xdg-open");
    // The path names this folder alone, so an opener installed on the system is not found. The
    // script still runs, as it gives its shell by full path.
    extraEnvironment.insert(QStringLiteral("PATH"), tools);
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no xdg-open" : "xdg-open fails");
        QFile::remove(opener);
        if (!missing) {
            ASSERT_NO_FATAL_FAILURE(testsupport::WriteScript(opener, "#!/bin/sh\nexit 3\n"));
        }
        e2e::Program& started = StartTessaron();
        ASSERT_FALSE(MainWindow(started, QStringLiteral("Untitled - Tessaron")).isEmpty())
            << started.Output().toStdString();
        desktop->Key(QStringLiteral("F1"));
        const QString message = desktop->WaitForWindow(started.Pid(), QStringLiteral("Tessaron"));
        ASSERT_FALSE(message.isEmpty()) << "no message";
        EXPECT_TRUE(WaitForText(message, QStringLiteral("Failed to launch help.")));
        desktop->Focus(message);
        desktop->Key(QStringLiteral("Return"));
        ::kill(static_cast<pid_t>(started.Pid()), SIGKILL);
        // Waiting lets the killed program be gone before the next round starts another.
        started.WaitForExit();
    }
}

}  // namespace

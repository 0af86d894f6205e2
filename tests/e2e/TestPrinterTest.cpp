#include <QStandardPaths>

#include <unistd.h>

#include "support/E2eTest.h"
#include "support/QtFiles.h"

namespace {

using e2e::E2eTest;

// The PDF printer the printing scenarios print on, started with a scheduler in place of CUPS's
// own: one that takes its time, or one that cannot start.
class StartingTheTestPrinter : public E2eTest {
protected:
    // Starts the printer where `cupsd` runs the script's body and then, if it gets that far,
    // the real scheduler.
    void StartWithScheduler(const QString& body) {
        RequireTools(
            {QStringLiteral("cupsd"), QStringLiteral("lpadmin"), QStringLiteral("lpstat")});
        if (IsSkipped()) {
            return;
        }
        if (::geteuid() != 0) {
            GTEST_SKIP() << "Printing scenario skipped: the PDF printer needs root";
        }
        const QString bin = File(QStringLiteral("bin"));
        ASSERT_NO_FATAL_FAILURE(testsupport::WriteScript(
            bin + QStringLiteral("/cupsd"),
            QStringLiteral("#!/bin/sh\n%1\nexec %2 \"$@\"\n")
                .arg(body, QStandardPaths::findExecutable(QStringLiteral("cupsd")))
                .toUtf8()));
        scheduler = QProcessEnvironment::systemEnvironment();
        scheduler.insert(QStringLiteral("PATH"),
                         bin + QLatin1Char(':') + scheduler.value(QStringLiteral("PATH")));
        printer = std::make_unique<e2e::TestPrinter>(File(QStringLiteral("printer")), scheduler);
    }

    QProcessEnvironment scheduler;
};

// A loaded machine may start the scheduler long after it was launched: the printer waits for it.
TEST_F(StartingTheTestPrinter, WaitsForASchedulerSlowToStart) {
    StartWithScheduler(QStringLiteral("sleep 1"));
    if (IsSkipped() || HasFailure()) {
        return;
    }
    ASSERT_TRUE(printer->Failure().isEmpty()) << printer->Failure().toStdString();
    QProcessEnvironment client = scheduler;
    printer->AddTo(client);
    const e2e::ToolResult queues =
        e2e::RunTool(QStringLiteral("lpstat"), {QStringLiteral("-d")}, client);
    EXPECT_FALSE(printer->Queue().isEmpty());
    EXPECT_TRUE(queues.out.contains(printer->Queue().toUtf8()))
        << queues.out.toStdString() << queues.err.toStdString();
}

// A scheduler that cannot start is a failure that says so, never a printer without a queue.
TEST_F(StartingTheTestPrinter, SaysWhyTheSchedulerDidNotStart) {
    StartWithScheduler(QStringLiteral("exit 1"));
    if (IsSkipped() || HasFailure()) {
        return;
    }
    EXPECT_TRUE(printer->Failure().contains(QStringLiteral("did not start")))
        << printer->Failure().toStdString();
}

}  // namespace

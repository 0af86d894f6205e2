#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The -1 stays when the program did not start, crashed or ran too long, so it matches none of the
// statuses the tests expect.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program run as from a terminal with no display at all, or with the display named by
// display, its output going to output when one is named.
Outcome RunWithoutDisplay(const QStringList& arguments, const QString& output = {},
                          const QString& display = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    if (!output.isEmpty()) {
        program.setStandardOutputFile(output);
    }
    program.start(QStringLiteral(TESSARON_PROGRAM), arguments);
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

TEST(ProgramCommandLine, HelpPrintsEverySwitchAndEndsWithoutADisplay) {
    const Outcome help = RunWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_EQ(help.err, QString());
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tessaron"))) << help.out.toStdString();
    // The blank after "/p" and "/pt" matters: without it the text of "/pt" would also satisfy the
    // search for "/p".
    for (const char* word : {"DOCUMENT", "/p ", "/pt ", "/dde", "/Unregister", "/Unregserver",
                             "/Embedding", "--help", "--version"}) {
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(word))) << word;
    }
    const Outcome version = RunWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Tessaron " TESSARON_VERSION "\n"));
}

// Text that cannot be written, as on a full disk, is no success.
TEST(ProgramCommandLine, HelpOrVersionThatCannotBeWrittenEndsWithStatusOne) {
    // Writing to this device fails as if no space were left, though opening it succeeds.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "no /dev/full here";
    }
    for (const char* option : {"--help", "--version"}) {
        const Outcome outcome = RunWithoutDisplay({QString::fromLatin1(option)}, "/dev/full");
        EXPECT_EQ(outcome.exitCode, 1) << option;
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("tessaron: ")))
            << outcome.err.toStdString();
    }
}

// A window needs a display: with none, or one that does not answer, the program says so first
// and ends with 1, not with abort(); Qt's lines on what it tried follow.
TEST(ProgramCommandLine, AWindowWithoutADisplayEndsWithAPlainMessage) {
    for (const QString& display : {QString(), QStringLiteral("/nonexistent/socket:0")}) {
        const Outcome window = RunWithoutDisplay({}, {}, display);
        EXPECT_EQ(window.exitCode, 1) << window.err.toStdString();
        EXPECT_TRUE(window.err.startsWith(QStringLiteral("tessaron: no display could be opened")))
            << window.err.toStdString();
        EXPECT_TRUE(window.err.contains(QStringLiteral("xcb"))) << window.err.toStdString();
        EXPECT_FALSE(window.err.contains(QStringLiteral("Reinstalling")))
            << window.err.toStdString();
    }
}

}  // namespace

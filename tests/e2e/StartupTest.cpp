/*
 * Starts the built program the ways other processes do: from a command line, with no display to
 * reach, by a request on its socket, from the desktop, and by xdg-open once the program has
 * registered itself. The tests write a document into the sandbox, cause the open from outside and
 * judge by exit code, reply, window title and pixels. What another process does can show up late,
 * so its windows, titles and files are polled for.
 */
#include <QDir>
#include <QFileInfo>

#include "support/E2eTest.h"
#include "support/QtFiles.h"
#include "support/StartupMessages.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;
using modelsupport::Region;

using StartingUp = E2eTest;

// Shared by the tests and const, so the one that needs a broken document cuts a copy. The valley
// is the last region and so the one shown.
const testsupport::Bytes kValley = Document(100, {kWholeSet, Region(-0.8, -0.2, 0.2)});

TEST_F(StartingUp, ADamagedDocumentOnTheCommandLineIsReportedAndNoWindowStays) {
    const QString path = File(QStringLiteral("damaged.tsn"));
    testsupport::Bytes damaged = kValley;
    damaged.resize(30);  // announces two regions and holds less than one
    testsupport::WriteBytes(path.toStdString(), damaged);

    e2e::Program& started = StartTessaron({path});
    const QString message = desktop->WaitForWindow(started.Pid(), QStringLiteral("Tessaron"));
    ASSERT_FALSE(message.isEmpty()) << started.Output().toStdString();
    EXPECT_TRUE(WaitForText(message, QStringLiteral("Unexpected file format.")));
    EXPECT_FALSE(desktop->FindWindow(started.Pid(), QStringLiteral(".* - Tessaron")));
    desktop->Focus(message);
    desktop->Key(QStringLiteral("Return"));
    EXPECT_TRUE(started.WaitForExit()) << "the program still runs after the message";
}

// A display named but not there is no display: the windowless commands run without one and
// write their messages to stderr, as where none is named.
TEST_F(StartingUp, WindowlessCommandsRunWhereTheDisplayCannotBeReached) {
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);
    QProcessEnvironment unreachable = Environment();
    // With QT_QPA_PLATFORM set, Qt would take the platform named there, whatever the display
    // variables say.
    unreachable.remove(QStringLiteral("QT_QPA_PLATFORM"));
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
    // Copied after the removal above, so it has no QT_QPA_PLATFORM either; it names a Wayland
    // socket and no X display at all.
    QProcessEnvironment noWayland = unreachable;
    noWayland.remove(QStringLiteral("DISPLAY"));
    noWayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("no-such-wayland"));
    for (const QProcessEnvironment& environment : {unreachable, noWayland}) {
        const e2e::ToolResult printed = e2e::RunTool(QStringLiteral(TESSARON_PROGRAM),
                                                     {QStringLiteral("/p"), path}, environment);
        // Exit code 1 together with this text shows that the command got as far as looking for a
        // printer and was not stopped by the missing display.
        EXPECT_EQ(printed.exitCode, 1) << printed.err.toStdString();
        EXPECT_TRUE(printed.err.contains("No printer is installed.")) << printed.err.toStdString();
        const e2e::ToolResult unregistered = e2e::RunTool(
            QStringLiteral(TESSARON_PROGRAM), {QStringLiteral("/Unregister")}, environment);
        EXPECT_EQ(unregistered.exitCode, 0) << unregistered.err.toStdString();
        EXPECT_TRUE(unregistered.err.contains("registration entries have been removed"))
            << unregistered.err.toStdString();
    }
}

// What the running program answers to one request sent as the socat example of docs/command-line.md
// sends it.
QString SendRequest(const QString& socket, const QString& request,
                    const QProcessEnvironment& environment) {
    // The request goes to socat's standard input. Once that ends, -t 10 lets socat wait up to ten
    // seconds for the answer; its default of half a second could cut off a slow one.
    const e2e::ToolResult reply =
        e2e::RunTool(QStringLiteral("socat"),
                     {QStringLiteral("-t"), QStringLiteral("10"), QStringLiteral("-"),
                      QStringLiteral("UNIX-CONNECT:") + socket},
                     environment, (request + QLatin1Char('\n')).toUtf8());
    // A failed connection or a missing answer gives an empty string, which neither equals OK nor
    // starts with ERROR, so the callers fail on it without looking at socat's exit code.
    return QString::fromUtf8(reply.out).trimmed();
}

TEST_F(StartingUp, AnOpenRequestFromAnotherProgramOpensTheDocumentAndAMalformedOneIsRefused) {
    RequireTools({QStringLiteral("socat")});
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);
    const QString socket = sandbox.RuntimeDir() + QStringLiteral("/tessaron.system");
    // The window can be up before the socket exists, and a request sent too early would find
    // nothing to connect to.
    ASSERT_TRUE(e2e::Eventually([&] { return QFileInfo::exists(socket); })) << "no socket";

    EXPECT_EQ(SendRequest(socket, QStringLiteral("[open(\"%1\")]").arg(path), Environment()),
              QStringLiteral("OK"));
    EXPECT_TRUE(e2e::Eventually(
        [&] { return desktop->Title(window) == QStringLiteral("Sea Horse.tsn - Tessaron"); }));
    EXPECT_EQ(WaitForImage(Render(kValley)), origin);

    // A valid document under another name: a refusal below is then due to the form of the request,
    // and opening it by mistake would change the title.
    const QString other = File(QStringLiteral("other.tsn"));
    testsupport::WriteBytes(other.toStdString(), Document(100, {kWholeSet}));
    for (const QString& malformed :
         {QStringLiteral("[open(%1)]"), QStringLiteral("[Open(\"%1\")]"),
          QStringLiteral("[open(\"%1\")"), QStringLiteral("[open(\"%1\",\"x\")]")}) {
        EXPECT_TRUE(SendRequest(socket, malformed.arg(other), Environment())
                        .startsWith(QStringLiteral("ERROR ")))
            << malformed.toStdString();
    }
    EXPECT_EQ(desktop->Title(window), QStringLiteral("Sea Horse.tsn - Tessaron"));
}

// The socat example of docs/command-line.md half-closes after writing. A request that raises the
// save question is answered before the question shows; another one meanwhile is refused as busy;
// Cancel leaves the document, and the program serves on.
TEST_F(StartingUp, ARequestThatAsksTheUserIsAnsweredFirstAndCancelChangesNothing) {
    RequireTools({QStringLiteral("socat")});
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    // The unsaved zoom is what makes the program ask before it opens another document.
    ASSERT_TRUE(DragSquare(origin, whole, QPoint(20, 30), QPoint(60, 64)));
    desktop->Key(QStringLiteral("F2"));
    // The zoomed image differs from the whole set in far more pixels than the outline has.
    ASSERT_TRUE(e2e::Eventually([&] {
        return e2e::CountDifferences(x->Grab(QRect(origin, whole.size())), whole) > 1000;
    })) << "the zoom never showed";
    const QString socket = sandbox.RuntimeDir() + QStringLiteral("/tessaron.system");
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);
    const QString open = QStringLiteral("[open(\"%1\")]").arg(path);

    // Were the reply held until the user had answered, socat would give up after its ten seconds
    // with no output, for nothing presses a key before this call returns.
    EXPECT_EQ(SendRequest(socket, open, Environment()).toStdString(),
              "ERROR the user is asked: Save changes to Untitled?");
    const QString question = desktop->WaitForWindow(program->Pid(), QStringLiteral("Tessaron"));
    ASSERT_FALSE(question.isEmpty()) << "no save question";
    const QString meanwhile = SendRequest(socket, open, Environment());
    EXPECT_TRUE(meanwhile.startsWith(QStringLiteral("ERROR busy: "))) << meanwhile.toStdString();
    desktop->Focus(question);
    desktop->Key(QStringLiteral("Escape"));
    // The title is matched whole: the main window, Untitled - Tessaron, is still there while this
    // search has to come up empty.
    EXPECT_TRUE(e2e::Eventually([&] {
        return !desktop->FindWindow(program->Pid(), QStringLiteral("Tessaron"));
    })) << "the question stayed";

    // The missing quotes are deliberate, as a correct request would raise the question again. The
    // answer "refused" instead of "busy" shows that the cancelled question no longer holds up the
    // socket.
    EXPECT_TRUE(SendRequest(socket, QStringLiteral("[open(%1)]").arg(path), Environment())
                    .startsWith(QStringLiteral("ERROR refused")));
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(desktop->Title(window).toStdString(), "Untitled - Tessaron");
}

// An open from the desktop (the entry's Exec line passes /dde) while the program runs goes to
// its window, and the process the desktop started ends at once.
TEST_F(StartingUp, ADesktopOpenWhileTheProgramRunsGoesToItsWindow) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const QString socket = sandbox.RuntimeDir() + QStringLiteral("/tessaron.system");
    ASSERT_TRUE(e2e::Eventually([&] { return QFileInfo::exists(socket); })) << "no socket";
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);

    e2e::Program& handing = StartTessaron({QStringLiteral("/dde"), path});
    ASSERT_TRUE(handing.WaitForExit()) << "the second process still runs";
    EXPECT_EQ(handing.ExitCode(), 0) << handing.Output().toStdString();
    EXPECT_TRUE(e2e::Eventually(
        [&] { return desktop->Title(window) == QStringLiteral("Sea Horse.tsn - Tessaron"); }));
    EXPECT_EQ(WaitForImage(Render(kValley)), origin);
}

// A launch the desktop made with a start-up notification ends in the running window: it takes
// the launch's id and the time of the user's click in it, which a window manager that keeps
// windows from stealing the focus compares, and the process the desktop started ends the
// notification, so the launcher stops showing it as starting.
TEST_F(StartingUp, ADesktopOpenGivesTheRunningWindowTheLaunchAndEndsItsNotification) {
    RequireTools({QStringLiteral("xprop")});
    StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const QString socket = sandbox.RuntimeDir() + QStringLiteral("/tessaron.system");
    ASSERT_TRUE(e2e::Eventually([&] { return QFileInfo::exists(socket); })) << "no socket";
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);
    // Listening begins before the launch, since X does not deliver earlier messages to a late
    // listener.
    e2e::StartupMessages notifications(x->Display());

    const QString id = QStringLiteral("launcher/tessaron/42-0-host_TIME98765");
    // Set after the first program has started, so it is the second process that carries the
    // launch's id. The digits after _TIME are the time of the click, which the window has to show
    // below as 98765.
    extraEnvironment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), id);
    e2e::Program& handing = StartTessaron({QStringLiteral("/dde"), path});
    ASSERT_TRUE(handing.WaitForExit()) << "the second process still runs";
    EXPECT_EQ(handing.ExitCode(), 0) << handing.Output().toStdString();
    EXPECT_TRUE(e2e::Eventually(
        [&] { return desktop->Title(window) == QStringLiteral("Sea Horse.tsn - Tessaron"); }));
    // xprop prints name, type and value on one line, so comparing the whole line checks the
    // property's type as well.
    const auto property = [&](const char* name) {
        return QString::fromUtf8(e2e::RunTool(QStringLiteral("xprop"),
                                              {QStringLiteral("-id"), window, QLatin1String(name)},
                                              Environment())
                                     .out)
            .trimmed()
            .toStdString();
    };
    EXPECT_EQ(property("_NET_STARTUP_ID"),
              "_NET_STARTUP_ID(UTF8_STRING) = \"" + id.toStdString() + '"');
    EXPECT_EQ(property("_NET_WM_USER_TIME"), "_NET_WM_USER_TIME(CARDINAL) = 98765");
    EXPECT_TRUE(e2e::Eventually([&] {
        return notifications.Received().contains(QStringLiteral("remove: ID=\"%1\"").arg(id));
    })) << notifications.Received().join(QLatin1Char('\n')).toStdString();
}

// The files under the folder that name the program or hold its document type.
QStringList RegistrationFiles(const QString& folder) {
    QStringList found;
    for (const QString& file : testsupport::FilesUnder(folder, QDir::Files)) {
        // Leaving out the first letter catches both Tessaron and tessaron. The contents count too,
        // because shared files such as mimeapps.list can hold the document type without the
        // program's name in their own.
        if (file.contains(QStringLiteral("essaron")) ||
            testsupport::ReadFile(folder + QLatin1Char('/') + file)
                .contains(QStringLiteral("application/x-tessaron"))) {
            found << file;
        }
    }
    return found;
}

TEST_F(StartingUp, AfterOneStartXdgOpenOpensADocumentAndUnregisterLeavesNothingBehind) {
    RequireTools({QStringLiteral("xdg-open"), QStringLiteral("mimetype"),
                  QStringLiteral("desktop-file-validate"), QStringLiteral("xprop")});
    StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    // The entry may be written after the window shows, and the loop below would check nothing if
    // it ran over an empty list.
    ASSERT_TRUE(e2e::Eventually([&] {
        return RegistrationFiles(sandbox.DataHome())
            .join(QLatin1Char(' '))
            .contains(QStringLiteral(".desktop"));
    })) << "no desktop entry";
    for (const QString& file : RegistrationFiles(sandbox.DataHome())) {
        if (file.endsWith(QStringLiteral(".desktop"))) {
            const e2e::ToolResult valid =
                e2e::RunTool(QStringLiteral("desktop-file-validate"),
                             {sandbox.DataHome() + '/' + file}, Environment());
            // desktop-file-validate can end with 0 and still print warnings, so its output has to
            // be empty as well. The line ends around StartupWMClass below make the whole line
            // match, not just its beginning.
            EXPECT_TRUE(valid.Ok() && valid.out.isEmpty()) << valid.out.toStdString();
            // A dock groups the window with the entry that names its class.
            EXPECT_TRUE(
                testsupport::ReadFile(sandbox.DataHome() + '/' + file)
                    .contains(
                        QStringLiteral("\nStartupWMClass=%1\n").arg(desktop->WindowClass(window))));
        }
    }
    // With the program gone, the first xdg-open has to start it through the desktop entry instead
    // of reaching a running window.
    desktop->Key(QStringLiteral("alt+f"));
    desktop->Key(QStringLiteral("x"));
    ASSERT_TRUE(program->WaitForExit());

    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    testsupport::WriteBytes(path.toStdString(), kValley);
    Start(QStringLiteral("xdg-open"), {path});
    // xdg-open starts the program, so its pid is not known here; 0 is passed in its place and the
    // title identifies the window.
    const QString opened = desktop->WaitForWindow(0, QStringLiteral("Sea Horse.tsn - Tessaron"));
    EXPECT_FALSE(opened.isEmpty()) << "xdg-open did not open the document in Tessaron";
    const QString other = File(QStringLiteral("other.tsn"));
    testsupport::WriteBytes(other.toStdString(), Document(100, {kWholeSet}));
    Start(QStringLiteral("xdg-open"), {other});
    // The title is read from the window found for the first document, so a second window with the
    // right title would not pass.
    EXPECT_TRUE(e2e::Eventually([&] {
        return desktop->Title(opened) == QStringLiteral("other.tsn - Tessaron");
    })) << "the running window did not take the second document";

    e2e::Program& unregister = StartTessaron({QStringLiteral("/Unregister")});
    const QString message = desktop->WaitForWindow(unregister.Pid(), QStringLiteral("Tessaron"));
    ASSERT_FALSE(message.isEmpty()) << unregister.Output().toStdString();
    // The message wraps; its first words stay on the first line.
    EXPECT_TRUE(WaitForText(message, QStringLiteral("Desktop registration entries have been")));
    desktop->Focus(message);
    desktop->Key(QStringLiteral("Return"));
    ASSERT_TRUE(unregister.WaitForExit());
    // Compared as joined text, so that a failure prints the names of the files left behind.
    EXPECT_EQ(RegistrationFiles(sandbox.DataHome()).join(QLatin1Char(' ')).toStdString(), "");
    EXPECT_EQ(RegistrationFiles(sandbox.ConfigHome()).join(QLatin1Char(' ')).toStdString(), "");
    // RegistrationFiles lists files and would miss a folder left empty, so this one is looked for
    // by name.
    EXPECT_FALSE(QFileInfo::exists(sandbox.ConfigHome() + QStringLiteral("/Orvanta")));
}

}  // namespace

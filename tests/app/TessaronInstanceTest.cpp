/*
 * Runs whole program instances inside the test process, with settings, printers, prompts and
 * desktop folders replaced by fakes and temporary folders. Start builds an instance from the
 * fixture's members, runs InitInstance and leaves its result in status: empty while the program
 * goes on, else the exit status. Tests then act on it as a user or another program would, through
 * dropped files, menu commands or a local socket, and read back window titles, messages, stored
 * settings and printed files. The fakes outlast each instance, so a later start in one test meets
 * what an earlier one left; hooks such as offer and launch must be set before Start.
 */
#include "app/TessaronInstance.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"
#include "support/OneInstalledPrinter.h"
#include "support/QtModal.h"
#include "support/RawSocketClient.h"
#include "support/TestSupport.h"
#include "view/ViewSupport.h"

namespace {

using Command = platform::CommandLineInfo::ShellCommand;

// Drags the files onto the window and drops them, as the file manager does; true when the
// window took the drag.
bool DropFiles(QWidget& window, const QList<QUrl>& urls) {
    // The data lives on the stack because both events keep only a pointer to it, and sendEvent has
    // finished with each event before it returns.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even after a refused enter, and the result tells only of the enter. A test
    // that expects a refusal must therefore also check that the title and the messages are
    // unchanged.
    QApplication::sendEvent(&window, &drop);
    return enter.isAccepted();
}

// Gives a file address with an empty host. Tests that need a machine's name in it call setHost on
// the result.
QUrl FileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// Settings that can be made to stay, as a file another user owns does.
class UndeletableProfile final : public platform::MemoryProfile {
public:
    // Off at first, so settings can be deleted until a test turns it on; it then holds for every
    // later start of that test.
    bool undeletable = false;

private:
    // With the flag set the base class is not called at all: the stored values stay and the caller
    // gets false, which an unregistering start turns into status 1.
    bool RemoveAll() override { return !undeletable && MemoryProfile::RemoveAll(); }
};

// Each test gets its own folders, settings and socket name. An instance made by Start must go
// before the fixture does, which holds for the tests here because they keep instances in local
// variables or drop them at once.
class TessaronInstanceTest : public ::testing::Test {
protected:
    // Two files are there for every test: a good document with resolution 200, which tells it from
    // the ones tests write themselves with 300, and three bytes that are no document and fail with
    // "Unexpected file format.".
    TessaronInstanceTest() {
        testsupport::WriteBytes(Document("Sea Horse.tsn"),
                                modelsupport::DocumentBytes(
                                    200, 2, {CStackItem{}, modelsupport::Region(-0.8, -0.2, 0.2)}));
        testsupport::WriteBytes(Document("damaged.tsn"), {1, 2, 3});
    }

    // Only builds the path. The file need not exist, which is how the tests name "missing.tsn".
    std::string Document(const std::string& name) const { return files.File(name); }

    // Gives back the instance so that a test can look at its window or keep it serving requests. A
    // test that needs only the status may drop the result, since status lives in the fixture.
    std::unique_ptr<TessaronInstance> Start(std::vector<std::string> parameters) {
        // The desktop folders and the socket lie in the temporary folder, so registration touches
        // nothing of the real user's. askOpenPath names no file, as a cancelled file dialog would.
        auto instance = std::make_unique<TessaronInstance>(InstanceServices{
            .docTemplate = docTemplate,
            .profile = profile,
            .frame = FrameServices{.keys = keys,
                                   .engine = engine,
                                   .printers = printers,
                                   .prompts = prompts,
                                   .askOpenPath = [](QWidget*) { return std::nullopt; },
                                   .lockKeys = lockKeys,
                                   .profile = profile,
                                   .docTemplate = docTemplate},
            .printerSelection = selection,
            .desktopFolders =
                platform::DesktopFolders{xdg.filePath("data"), xdg.filePath("config")},
            .programPath = "/opt/tessaron/bin/tessaron",
            .socketPath = Socket(),
            .onFrameCreated = onFrameCreated,
            .offerRequest = offer,
            .launch = launch});
        // Each start overwrites status, so it must be read before the next one. When
        // onFrameCreated starts a second instance from inside this call, the outer result is
        // stored last and replaces the inner one.
        status = instance->InitInstance(platform::ParseCommandLine(parameters));
        return instance;
    }

    // Everything the running program writes back to one request, from a client that
    // half-closes after writing as the socat example of docs/command-line.md does; client is that
    // client while it waits.
    std::string Exchange(const std::string& request) {
        RawSocketClient asking(Socket());
        // Set before anything is sent, because a prompt's whileShown hook may ask this very
        // client, during the wait below, whether its reply has come.
        client = &asking;
        asking.Send(QByteArray::fromStdString(request + "\n"));
        asking.HalfClose();
        std::string reply = asking.Reply();
        // The client is a local variable, so the pointer must not outlive this call.
        client = nullptr;
        return reply;
    }
    // The reply line to one request, without its line end.
    std::string Request(const std::string& request) {
        // Takes off one line end at most: "OK\n" becomes "OK", and a reply without one comes back
        // as it is. Tests that check the line end itself call Exchange.
        std::string reply = Exchange(request);
        if (reply.ends_with('\n')) {
            reply.pop_back();
        }
        return reply;
    }
    // The path goes in as it stands, with no escaping: /t/a.tsn gives [open("/t/a.tsn")].
    static std::string OpenRequest(const std::string& path) { return "[open(\"" + path + "\")]"; }
    // The name tests listen on when they play the running program, and the one Start hands to the
    // instance. Only one of them can hold it at a time.
    QString Socket() const { return xdg.filePath("tessaron.system"); }

    // Lies under the data folder that Start hands over, so its presence shows whether an instance
    // has registered.
    QString DesktopEntry() const {
        return xdg.filePath("data/applications/com.orvanta.Tessaron.desktop");
    }

    testsupport::TempDir files;
    QTemporaryDir xdg;
    platform::DocTemplate docTemplate{appstrings::kDocTemplate};
    UndeletableProfile profile;
    viewsupport::FakeKeys keys;
    ColumnEngine engine{2};
    viewsupport::PdfPrinters printers;
    testsupport::RecordingPrompts prompts;
    platform::NoLockKeySource lockKeys;
    testsupport::OneInstalledPrinter selection;
    // Empty means the program goes on running with its window; 0 or 1 means it is to end with that
    // status.
    std::optional<int> status;
    // Not owned, and null except while Exchange waits. A whileShown hook that uses it must run
    // only for messages raised by a request.
    RawSocketClient* client = nullptr;
    // A program already running, as a desktop open finds it; none by default.
    std::function<std::optional<std::string>(const std::string&)> offer;
    // What the launcher gave the process; nothing by default.
    platform::LaunchActivation launch;
    // Runs while InitInstance is still at work, which lets a test act between the making of the
    // window and the end of the start.
    std::function<void(CTessaronDoc&, CMainFrame&)> onFrameCreated;
};

// The settings are empty here and an untitled document adds no entry, so the recent list has to be
// empty too.
TEST_F(TessaronInstanceTest, APlainStartShowsANewDocumentAndRegistersWithTheDesktop) {
    const auto instance = Start({});
    EXPECT_FALSE(status);
    ASSERT_NE(instance->MainFrame(), nullptr);
    EXPECT_TRUE(instance->MainFrame()->isVisible());
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Untitled - Tessaron");
    EXPECT_EQ(instance->RecentFiles().GetSize(), 0U);
    EXPECT_TRUE(QFileInfo::exists(DesktopEntry()));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(TessaronInstanceTest, APathIsOpenedAtStartAndTheListIsWrittenBackAtExit) {
    // The older entry need not exist on disk: it is only carried along. Opening Sea Horse.tsn puts
    // that first and moves /old.tsn from File1 to File2.
    profile.WriteProfileString("Recent File List", "File1", "/old.tsn");
    const auto instance = Start({Document("Sea Horse.tsn")});
    EXPECT_FALSE(status);
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    EXPECT_EQ(instance->Document()->GetResolution(), 200);
    // The list is checked in the settings only after this call, which is what writes it back.
    instance->ExitInstance();
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", ""), Document("Sea Horse.tsn"));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", ""), "/old.tsn");
    // The -1 is the default handed to the lookup, so getting it back shows that no value was
    // stored.
    EXPECT_EQ(profile.GetProfileInt("Settings", "PreviewPages", -1), -1);
}

// The box's reason also goes to the terminal the program was started from.
TEST_F(TessaronInstanceTest, ADocumentThatCannotBeOpenedEndsTheProgramWithoutAWindow) {
    for (const char* name : {"damaged.tsn", "missing.tsn"}) {
        // Cleared on each pass so that entry 0 is the message of this pass; after the loop it is
        // the one for missing.tsn.
        prompts.messages.clear();
        // Capturing has to begin before Start, since the reason is printed during the start
        // itself.
        testing::internal::CaptureStderr();
        const auto instance = Start({Document(name)});
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(status, 1);
        // Both outcomes are allowed: no window was made, or one was made and never shown.
        EXPECT_TRUE(instance->MainFrame() == nullptr || !instance->MainFrame()->isVisible());
        ASSERT_EQ(prompts.messages.size(), 1U) << name;
        EXPECT_EQ(said, "tessaron: " + prompts.messages[0] + "\n");
    }
    EXPECT_EQ(prompts.messages[0], Document("missing.tsn") + " was not found.");
}

// The fake printer prints to a file, so the file's presence is the proof of printing. It is
// removed after each successful print; otherwise a later start that must not print would seem to
// have done so.
TEST_F(TessaronInstanceTest, PrintSwitchesPrintDirectlyAndEnd) {
    {
        // The dash form of the switch is taken like the slash form. The instance is kept here
        // because its window, made but not shown, is looked at.
        const auto instance = Start({"-p", Document("Sea Horse.tsn")});
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(instance->MainFrame()->isVisible());
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(printers.file)));
        EXPECT_EQ(printers.dialogs, 0);
    }
    std::remove(printers.file.c_str());
    // After /pt come the document, the printer, the driver and the port. "Elsewhere" is not an
    // installed printer, so nothing is printed, while "Office" below is.
    Start({"/pt", Document("Sea Horse.tsn"), "Elsewhere", "driver", "port"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(prompts.messages.back(), "The printer \"Elsewhere\" is not installed.");
    Start({"/p", Document("damaged.tsn")});
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(printers.file)));
    Start({"/pt", Document("Sea Horse.tsn"), "Office", "driver", "port"});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(printers.file)));
    std::remove(printers.file.c_str());
    Start({"/pt", Document("Sea Horse.tsn")});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(prompts.messages.back(), "No printer was named to print on.");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(printers.file)));

    // Stays in force for the rest of the test, so this case has to come last.
    printers.installed = false;
    Start({"/p", Document("Sea Horse.tsn")});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(prompts.messages.back(),
              "No printer is installed. Install a printer, then print again.");
}

TEST_F(TessaronInstanceTest, UnregisterRemovesTheRegistrationAndEverySetting) {
    // The temporary instance is destroyed at the end of this statement. What remains is the
    // desktop entry on disk, as after an earlier run of the program.
    Start({})->ExitInstance();
    profile.WriteProfileString("Recent File List", "File1", "/a.tsn");
    ASSERT_TRUE(QFileInfo::exists(DesktopEntry()));

    // Capital letters are taken as well, and this spelling does the same work as /Unregister
    // below.
    const auto instance = Start({"/UNREGSERVER"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(instance->MainFrame(), nullptr);
    EXPECT_EQ(prompts.messages.back(),
              "Desktop registration entries have been removed and the settings file (if any) was "
              "deleted.");
    // Called before the checks because an ordinary exit writes settings back; after unregistering
    // it must leave the profile empty.
    instance->ExitInstance();
    EXPECT_FALSE(QFileInfo::exists(DesktopEntry()));
    EXPECT_FALSE(QFileInfo::exists(xdg.filePath("config/mimeapps.list")));
    EXPECT_TRUE(profile.IsEmpty());

    // Turned on only now, since the first half needs the deletion to work. The second start must
    // report the failure alone, without the message of success.
    profile.undeletable = true;
    prompts.messages.clear();
    Start({"/Unregister"});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>{"The settings file could not be deleted."});
}

TEST_F(TessaronInstanceTest, ARemoteRequestOpensTheDocumentAndAMalformedOneChangesNothing) {
    const auto instance = Start({"/dde"});
    ASSERT_FALSE(status);
    // The closing parenthesis is missing, so the request cannot be read. Only the first six
    // characters, "ERROR ", are compared, which leaves the wording after them free.
    EXPECT_EQ(Request("[open(\"" + Document("damaged.tsn") + "\"]").substr(0, 6), "ERROR ");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Untitled - Tessaron");
    EXPECT_EQ(Request(OpenRequest(Document("Sea Horse.tsn"))), "OK");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    // The four strings are the document, the printer, the driver and the port; the last two may be
    // empty.
    const std::string printOnOffice =
        "[printto(\"" + Document("Sea Horse.tsn") + "\",\"Office\",\"\",\"\")]";
    EXPECT_EQ(Request(printOnOffice), "OK");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(printers.file)));
    EXPECT_EQ(selection.selected, "Office");
    EXPECT_FALSE(selection.choice) << "the system's default printer is in force again";
    // A printer chosen in Print Setup is in force again after a print elsewhere.
    selection.choice =
        platform::PrinterChoice{"Photo", QPageSize(QPageSize::A5), QPageLayout::Landscape};
    // The same request as before, now with a choice already made: Office is used for this print
    // alone, and afterwards the printer and the orientation must be those of Photo again.
    EXPECT_EQ(Request(printOnOffice), "OK");
    ASSERT_TRUE(selection.choice);
    EXPECT_EQ(selection.choice->printerName, "Photo");
    EXPECT_EQ(selection.choice->orientation, QPageLayout::Landscape);
    EXPECT_EQ(Request("[print(\"" + Document("missing.tsn") + "\")]"),
              "ERROR " + Document("missing.tsn") + " was not found.");
}

TEST_F(TessaronInstanceTest, RequestsAreRefusedWhileADialogOrThePreviewIsUp) {
    testsupport::WriteBytes(Document("b.tsn"), modelsupport::DocumentBytes(300, 1, {CStackItem{}}));
    const auto instance = Start({Document("Sea Horse.tsn")});
    ASSERT_FALSE(status);
    std::string meanwhile;
    // Has to be in place before exec, which does not return until the dialog closes. The request
    // is sent from inside the dialog's event loop, and reject then lets exec return.
    WhenModal<QDialog> dialogUp([&](QDialog& dialog) {
        meanwhile = Request(OpenRequest(Document("b.tsn")));
        dialog.reject();
    });
    QDialog dialog(instance->MainFrame());
    dialog.exec();
    // Eleven characters are the length of "ERROR busy:"; the reason that follows is not compared.
    EXPECT_EQ(meanwhile.substr(0, 11), "ERROR busy:") << meanwhile;

    platform::PrintCommands& printing = instance->MainFrame()->View().Printing();
    // The second reason for a refusal: here no dialog is open, and the preview alone makes the
    // program busy.
    printing.OnFilePrintPreview();
    ASSERT_TRUE(printing.IsPreviewing());
    meanwhile = Request(OpenRequest(Document("b.tsn")));
    EXPECT_EQ(meanwhile.substr(0, 11), "ERROR busy:") << meanwhile;
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    EXPECT_FALSE(instance->Document()->IsModified());

    printing.EndPreview();
    // The request refused twice above now succeeds, so the refusals came from the dialog and the
    // preview and not from the document.
    EXPECT_EQ(Request(OpenRequest(Document("b.tsn"))), "OK");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "b.tsn - Tessaron");
}

// A client that does not wait for the user still learns what came of its request.
TEST_F(TessaronInstanceTest, TheReplyIsWrittenBeforeAnyMessageIsShown) {
    const auto instance = Start({});
    std::vector<bool> repliedFirst;
    // Notes, for each message shown, whether the waiting client already had its reply. Two
    // messages are expected, hence two entries of true at the end.
    prompts.whileShown = [&](const std::string&) { repliedFirst.push_back(client->HasReplyNow()); };
    EXPECT_EQ(Exchange(OpenRequest(Document("damaged.tsn"))), "ERROR Unexpected file format.\n");
    // A changed document makes the next open ask about saving. The reply cannot wait for the
    // answer, so it is an ERROR saying that the user is asked, even though the answer No then lets
    // the document open.
    instance->Document()->SetModifiedFlag(true);
    prompts.answer = platform::UserPrompts::Answer::No;
    EXPECT_EQ(Exchange(OpenRequest(Document("Sea Horse.tsn"))),
              "ERROR the user is asked: Save changes to Untitled?\n");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    EXPECT_EQ(prompts.messages,
              (std::vector<std::string>{"Unexpected file format.", "Save changes to Untitled?"}));
    EXPECT_EQ(repliedFirst, (std::vector<bool>{true, true}));
}

// The user takes a while to answer, so the program's events run while the question is up.
TEST_F(TessaronInstanceTest, CancelOnASaveQuestionAskedForAClientThatHalfClosedKeepsTheDocument) {
    const auto instance = Start({});
    instance->Document()->SetModifiedFlag(true);
    prompts.answer = platform::UserPrompts::Answer::Cancel;
    prompts.whileShown = [&](const std::string&) {
        // Waiting here runs the event loop, so the reply and the client's half-close are handled
        // while the question is still up. A timeout is not judged at this point; the comparison of
        // the reply below would show it.
        static_cast<void>(QTest::qWaitFor([&] { return client->HasReplyNow(); }, 2000));
    };
    EXPECT_EQ(Exchange(OpenRequest(Document("Sea Horse.tsn"))),
              "ERROR the user is asked: Save changes to Untitled?\n");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Untitled - Tessaron");
    EXPECT_TRUE(instance->Document()->IsModified());
}

// Three spellings of one file must leave one entry in the recent list, not three.
TEST_F(TessaronInstanceTest, RequestPathsAreNormalisedAsCommandLinePathsAre) {
    const auto instance = Start({});
    const std::string folder = files.Path().string();
    for (const std::string& path :
         {folder + "/./Sea Horse.tsn", folder + "//Sea Horse.tsn", Document("Sea Horse.tsn")}) {
        EXPECT_EQ(Request(OpenRequest(path)), "OK") << path;
    }
    ASSERT_EQ(instance->RecentFiles().GetSize(), 1U);
    EXPECT_EQ(instance->RecentFiles()[0], Document("Sea Horse.tsn"));
}

// The system takes ".." after a link up from where the link leads: the document opened is the
// one a shell or a file manager finds there, not one the words alone would name.
TEST_F(TessaronInstanceTest, TwoDotsAfterALinkGoUpFromWhereTheLinkLeads) {
    // The temporary folder's own path may run through a link, and the recent list is compared with
    // the resolved path below.
    const std::filesystem::path folder = std::filesystem::canonical(files.Path());
    std::filesystem::create_directories(folder / "deep/sub");
    std::filesystem::create_directory_symlink(folder / "deep/sub", folder / "link");
    testsupport::WriteBytes((folder / "deep/Sea Horse.tsn").string(),
                            modelsupport::DocumentBytes(300, 1, {CStackItem{}}));
    // Joining paths does not shorten them, so the ".." reaches the program. The link leads to
    // deep/sub, and one step up from there is deep, whose document has resolution 300; read as
    // words alone the path would name the document with resolution 200 in the top folder.
    const std::string path = (folder / "link/../Sea Horse.tsn").string();

    const auto instance = Start({path});
    EXPECT_FALSE(status);
    EXPECT_EQ(instance->Document()->GetResolution(), 300);
    EXPECT_EQ(instance->RecentFiles()[0], (folder / "deep/Sea Horse.tsn").string());
    // Opens the other document in between, so that the 300 found below must come from the request
    // and not be left over from the start.
    EXPECT_EQ(Request(OpenRequest(Document("Sea Horse.tsn"))), "OK");
    EXPECT_EQ(Request(OpenRequest(path)), "OK");
    EXPECT_EQ(instance->Document()->GetResolution(), 300);
}

// The running program answers before it shows anything, and shows its own messages; only a
// refusal as busy is shown here. The program that handed the document on writes no setting.
TEST_F(TessaronInstanceTest, ADdeStartHandsTheDocumentToTheRunningProgramAndEnds) {
    std::vector<std::string> offered;
    std::string reply;
    offer = [&](const std::string& request) {
        offered.push_back(request);
        // Stands for the running program writing its settings during the hand-over. The start that
        // hands on must not write its own older list over this entry, which is why ExitInstance is
        // called on each pass.
        profile.WriteProfileString("Recent File List", "File1", "/kept.tsn");
        return std::optional<std::string>(reply);
    };
    QLocalServer running;  // the running program holds the socket's name
    ASSERT_TRUE(running.listen(Socket()));
    const std::string path = Document("Sea Horse.tsn");
    for (const char* answer :
         {"OK", "ERROR Unexpected file format.", "ERROR busy: a dialog box is open"}) {
        reply = answer;
        const auto instance = Start({"/dde", path});
        // Any reply other than OK ends the start with status 1, also when the reason is not shown
        // here.
        EXPECT_EQ(status, reply == "OK" ? 0 : 1) << reply;
        EXPECT_EQ(instance->MainFrame(), nullptr);
        instance->ExitInstance();
    }
    EXPECT_EQ(offered, std::vector<std::string>(3, OpenRequest(path)));
    // Three replies but one message: "ERROR busy:" is turned into this sentence, while the format
    // error is left to the running program to show.
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>{"Tessaron is busy: a dialog box is open. " + path +
                                       " was not opened."});
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", ""), "/kept.tsn");
    EXPECT_EQ(profile.GetProfileInt("Settings", "PreviewPages", -1), -1);
}

// The launch's ids go with the open; a running program from before them refuses that spelling
// and gets the plain one. The running window takes either.
TEST_F(TessaronInstanceTest, ADdeStartHandsOnTheLaunchsIdsAndAnOlderProgramGetsThePlainOpen) {
    launch = {"launcher/tessaron/1-2-host_TIME1234", "token-5"};
    const std::string path = Document("Sea Horse.tsn");
    const std::string withIds =
        "[open(\"" + path + "\",\"launcher/tessaron/1-2-host_TIME1234\",\"token-5\")]";
    auto holder = std::make_unique<QLocalServer>();  // the running program holds the name
    ASSERT_TRUE(holder->listen(Socket()));
    // The first pass plays a program that knows the ids and is asked once. The second refuses
    // everything but the plain spelling, so two requests are expected, the one with ids first.
    for (const bool older : {false, true}) {
        std::vector<std::string> offered;
        offer = [&](const std::string& request) {
            offered.push_back(request);
            const bool refused = older && request != OpenRequest(path);
            return std::optional<std::string>(refused ? platform::kUnknownRequestReply : "OK");
        };
        Start({"/dde", path});
        EXPECT_EQ(status, 0);
        std::vector<std::string> expected{withIds};
        if (older) {
            expected.push_back(OpenRequest(path));
        }
        EXPECT_EQ(offered, expected) << older;
    }
    // Frees the socket's name so that the instance started next can listen on it.
    holder.reset();
    launch = {};
    const auto running = Start({});
    EXPECT_EQ(Request(withIds), "OK");
    EXPECT_EQ(running->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    // Empty ids are not accepted: the request is refused like an unknown one, not treated as a
    // plain open.
    EXPECT_EQ(Request("[open(\"" + path + "\",\"\",\"\")]"), platform::kUnknownRequestReply);
}

// With no program running the start opens the document and takes the requests; when the
// program holding the socket's name does not answer, it opens the document all the same.
TEST_F(TessaronInstanceTest, ADdeStartThatNoProgramAnswersOpensTheDocumentItself) {
    std::vector<std::string> offered;
    offer = [&](const std::string& request) {
        offered.push_back(request);
        return std::optional<std::string>();
    };
    const QString savedDirectory = QDir::currentPath();
    // The document is named without a folder below, so it is found only from this one. The old
    // folder is put back as soon as the start is over.
    QDir::setCurrent(QString::fromStdString(files.Path().string()));
    auto instance = Start({"-dde", "Sea Horse.tsn"});
    QDir::setCurrent(savedDirectory);
    EXPECT_FALSE(status);
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    // Nobody held the socket's name, so no request was offered at all. Below, the name is held but
    // no answer comes, and exactly one offer is expected.
    EXPECT_EQ(offered, std::vector<std::string>{});
    EXPECT_EQ(Request(OpenRequest(Document("damaged.tsn"))), "ERROR Unexpected file format.")
        << "this program now takes the requests";
    // The instance holds the socket's name; it must be gone before the silent server can listen
    // there.
    instance.reset();

    QLocalServer silent;
    ASSERT_TRUE(silent.listen(Socket()));
    instance = Start({"/dde", Document("Sea Horse.tsn")});
    EXPECT_FALSE(status);
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    EXPECT_EQ(offered, std::vector<std::string>{OpenRequest(Document("Sea Horse.tsn"))});
}

// Of desktop opens started together, the first takes the socket's name before it makes its
// window; the next, started meanwhile, hands its document to it and ends.
TEST_F(TessaronInstanceTest, OfDesktopOpensStartedTogetherTheFirstTakesTheOthersRequests) {
    std::vector<std::string> offered;
    offer = [&](const std::string& request) {
        offered.push_back(request);
        // Answers OK only if something really listens on the socket. That proves the first
        // instance took the name before its window was made, since the second start happens at
        // that moment.
        QLocalSocket probe;
        probe.connectToServer(Socket());
        return probe.waitForConnected(1000) ? std::optional<std::string>("OK") : std::nullopt;
    };
    std::unique_ptr<TessaronInstance> second;
    std::optional<int> secondStatus;
    onFrameCreated = [&](CTessaronDoc&, CMainFrame&) {
        // Cleared first, so that a window made by the second start could not set off a third.
        onFrameCreated = {};
        second = Start({"/dde", Document("damaged.tsn")});
        // Copied at once, because the first instance's result replaces status when its own start
        // ends.
        secondStatus = status;
    };
    const auto first = Start({"/dde", Document("Sea Horse.tsn")});
    EXPECT_FALSE(status);
    EXPECT_EQ(secondStatus, 0);
    EXPECT_EQ(second->MainFrame(), nullptr);
    EXPECT_EQ(offered, std::vector<std::string>{OpenRequest(Document("damaged.tsn"))});
}

// The running program gives a client five seconds to send its request, then answers it and
// lets it go.
TEST_F(TessaronInstanceTest, AClientHasFiveSecondsToSendItsRequest) {
    const auto instance = Start({});
    RawSocketClient silent(Socket());
    ASSERT_TRUE(silent.Connected());
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(silent.Reply(30000), "ERROR timed out waiting for the request\n");
    // The clock starts after the connection is made, so a little less than five seconds may be
    // measured; 4500 leaves room for that.
    EXPECT_GE(waited.elapsed(), 4500);
}

// A document named from a terminal opens in a new window, and /dde alone starts as a plain
// start does.
TEST_F(TessaronInstanceTest, OnlyADdeStartWithADocumentAsksTheRunningProgram) {
    offer = [](const std::string&) { return std::optional<std::string>("OK"); };
    // The instance lasts only for this statement, so it is gone before the next start. Had the
    // document been handed on, status would be 0 and there would be no window to read a title
    // from.
    EXPECT_EQ(Start({Document("Sea Horse.tsn")})->MainFrame()->windowTitle(),
              "Sea Horse.tsn - Tessaron");
    EXPECT_FALSE(status);
    EXPECT_EQ(Start({"/dde"})->MainFrame()->windowTitle(), "Untitled - Tessaron");
    EXPECT_FALSE(status);
}

TEST_F(TessaronInstanceTest, DroppedFilesOpenInTurnAfterOneSaveQuestion) {
    const auto instance = Start({});
    CMainFrame& frame = *instance->MainFrame();
    // The window is where drops land: nothing inside it takes them first.
    EXPECT_FALSE(frame.View().viewport()->acceptDrops());
    EXPECT_FALSE(frame.View().acceptDrops());
    for (const char* name : {"a.tsn", "b.tsn"}) {
        testsupport::WriteBytes(Document(name),
                                modelsupport::DocumentBytes(300, 1, {CStackItem{}}));
    }
    instance->Document()->SetModifiedFlag(true);
    prompts.answer = platform::UserPrompts::Answer::No;

    // In order: a.tsn asks the save question and opens, the web address is passed over without a
    // message, damaged.tsn fails with one message, and b.tsn still opens. The recent list
    // therefore holds b.tsn above a.tsn.
    EXPECT_TRUE(DropFiles(frame, {FileUrl(Document("a.tsn")), QUrl("https://example.org/r.tsn"),
                                  FileUrl(Document("damaged.tsn")), FileUrl(Document("b.tsn"))}));

    EXPECT_EQ(prompts.messages,
              (std::vector<std::string>{"Save changes to Untitled?", "Unexpected file format."}));
    EXPECT_EQ(frame.windowTitle(), "b.tsn - Tessaron");
    ASSERT_EQ(instance->RecentFiles().GetSize(), 2U);
    EXPECT_EQ(instance->RecentFiles()[0], Document("b.tsn"));
    EXPECT_EQ(instance->RecentFiles()[1], Document("a.tsn"));
}

TEST_F(TessaronInstanceTest, ACancelledSaveQuestionLeavesTheDroppedFilesUnopened) {
    const auto instance = Start({});
    instance->Document()->SetModifiedFlag(true);
    prompts.answer = platform::UserPrompts::Answer::Cancel;
    // a.tsn is never written in this test. One message in all shows that after Cancel no file was
    // tried, or there would be a "was not found" as well.
    EXPECT_TRUE(DropFiles(*instance->MainFrame(),
                          {FileUrl(Document("Sea Horse.tsn")), FileUrl(Document("a.tsn"))}));
    // A drag with no local file in it is refused at the enter already, and no save question is
    // asked.
    EXPECT_FALSE(DropFiles(*instance->MainFrame(), {QUrl("https://example.org/r.tsn")}));
    EXPECT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Untitled - Tessaron");
}

// File managers that follow the drag-and-drop protocol to the letter name this machine in a
// file's address; a file of another machine is no file here.
TEST_F(TessaronInstanceTest, DroppedFilesNamingThisMachineOpenAndOthersAreRefused) {
    const auto instance = Start({});
    for (const QString& host : {QStringLiteral("localhost"), QSysInfo::machineHostName()}) {
        QUrl here = FileUrl(Document("Sea Horse.tsn"));
        here.setHost(host);
        EXPECT_TRUE(DropFiles(*instance->MainFrame(), {here})) << host.toStdString();
    }
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    // The damaged file is chosen on purpose: if it were opened after all, its error message would
    // show up in prompts.
    QUrl elsewhere = FileUrl(Document("damaged.tsn"));
    elsewhere.setHost(QStringLiteral("elsewhere.example"));
    EXPECT_FALSE(DropFiles(*instance->MainFrame(), {elsewhere}));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{});
}

// The preview shows the page of the document that was open: a drop would change it underneath.
TEST_F(TessaronInstanceTest, FilesDroppedWhileThePreviewIsUpAreRefused) {
    const auto instance = Start({Document("Sea Horse.tsn")});
    platform::PrintCommands& printing = instance->MainFrame()->View().Printing();
    printing.OnFilePrintPreview();
    ASSERT_TRUE(printing.IsPreviewing());
    EXPECT_FALSE(DropFiles(*instance->MainFrame(), {FileUrl(Document("damaged.tsn"))}));
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "Sea Horse.tsn - Tessaron");
    EXPECT_EQ(prompts.messages, std::vector<std::string>{});

    printing.EndPreview();
    // The same drop is taken once the preview is closed, and its error message shows that the file
    // was now really tried.
    EXPECT_TRUE(DropFiles(*instance->MainFrame(), {FileUrl(Document("damaged.tsn"))}));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Unexpected file format."});
}

TEST_F(TessaronInstanceTest, RecentFilesReplaceTheGrayedPlaceholderAndOpenFromTheMenu) {
    const QString savedDirectory = QDir::currentPath();
    // The documents lie in the current folder, and the menu is expected to list them by their bare
    // names.
    QDir::setCurrent(QString::fromStdString(files.Path().string()));
    for (const char* name : {"a.tsn", "Tom & Jerry.tsn"}) {
        testsupport::WriteBytes(Document(name),
                                modelsupport::DocumentBytes(300, 1, {CStackItem{}}));
    }
    const auto instance = Start({});
    CMainFrame& frame = *instance->MainFrame();
    QAction* first = frame.Actions().Action(ID_FILE_MRU_FILE1);
    ASSERT_NE(first, nullptr);
    // The menu is reached through the first entry's action, whose first associated object has to
    // be the File menu.
    QMenu* file = qobject_cast<QMenu*>(first->associatedObjects().constFirst());
    const auto shown = [&] {
        // The menu is never really opened, so the signal that comes before showing is sent by hand
        // to bring its entries up to date.
        emit file->aboutToShow();
        QStringList texts;
        for (const QAction* action : file->actions()) {
            // Keeps the visible entries that start with a numbered shortcut such as "&1 ", or with
            // "Recent", the placeholder; other commands of the menu are left out.
            if (action->isVisible() &&
                action->text().contains(QRegularExpression("^(&\\d |Recent)"))) {
                texts << action->text() + (action->isEnabled() ? "" : " (grayed)");
            }
        }
        return texts;
    };
    EXPECT_EQ(shown(), QStringList{"Recent File (grayed)"});

    ASSERT_TRUE(frame.Files().OpenDocumentFile(Document("a.tsn")));
    ASSERT_TRUE(frame.Files().OpenDocumentFile(Document("Tom & Jerry.tsn")));
    // In menu text a single & marks the shortcut letter and && stands for a real one, so "Tom &
    // Jerry.tsn" has to appear with it doubled.
    EXPECT_EQ(shown(), (QStringList{"&1 Tom && Jerry.tsn", "&2 a.tsn"}));

    // The second entry is a.tsn here. Opening it moves it to the top, so the same command names
    // Tom & Jerry.tsn the next time.
    frame.Router().Execute(ID_FILE_MRU_FILE2);
    EXPECT_EQ(frame.windowTitle(), "a.tsn - Tessaron");
    EXPECT_EQ(shown(), (QStringList{"&1 a.tsn", "&2 Tom && Jerry.tsn"}));

    std::filesystem::remove(Document("Tom & Jerry.tsn"));
    // The file is gone by now, so the open fails, and the failure takes its entry off the list.
    frame.Router().Execute(ID_FILE_MRU_FILE2);
    EXPECT_EQ(prompts.messages.back(), Document("Tom & Jerry.tsn") + " was not found.");
    EXPECT_EQ(shown(), QStringList{"&1 a.tsn"});
    QDir::setCurrent(savedDirectory);
}

// Saving under a new name at the save question moves the entries down before the open fails.
TEST_F(TessaronInstanceTest, AFailedRecentOpenRemovesItsOwnEntryAfterASaveAs) {
    testsupport::WriteBytes(Document("a.tsn"), modelsupport::DocumentBytes(300, 1, {CStackItem{}}));
    profile.WriteProfileString("Recent File List", "File1", Document("a.tsn"));
    profile.WriteProfileString("Recent File List", "File2", Document("missing.tsn"));
    const auto instance = Start({});
    instance->Document()->SetModifiedFlag(true);
    prompts.answer = platform::UserPrompts::Answer::Yes;
    prompts.savePath = Document("c.tsn");

    // The list starts as a.tsn, missing.tsn. Saving as c.tsn makes it c.tsn, a.tsn, missing.tsn
    // before the open is tried, so the failed entry is now third; removing the second by position
    // would lose a.tsn.
    instance->MainFrame()->Router().Execute(ID_FILE_MRU_FILE2);

    EXPECT_EQ(prompts.messages.back(), Document("missing.tsn") + " was not found.");
    EXPECT_EQ(instance->MainFrame()->windowTitle(), "c.tsn - Tessaron");
    ASSERT_EQ(instance->RecentFiles().GetSize(), 2U);
    EXPECT_EQ(instance->RecentFiles()[0], Document("c.tsn"));
    EXPECT_EQ(instance->RecentFiles()[1], Document("a.tsn"));
}

TEST_F(TessaronInstanceTest, ThePreviewsPageChoiceIsKeptOnlyOnceMade) {
    {
        // A run in which the preview was never used must store no page count, so the default of -1
        // comes back.
        const auto instance = Start({});
        instance->ExitInstance();
        EXPECT_EQ(profile.GetProfileInt("Settings", "PreviewPages", -1), -1);
    }
    const auto instance = Start({});
    platform::PrintCommands& printing = instance->MainFrame()->View().Printing();
    printing.OnFilePrintPreview();
    ASSERT_NE(printing.Preview(), nullptr);
    for (QAction* action : printing.Preview()->findChildren<QAction*>()) {
        // The action is found by its text, shortcut mark included. Triggering it is the choice
        // that makes ExitInstance store 2.
        if (action->text() == "&Two Page") {
            action->trigger();
        }
    }
    printing.EndPreview();
    instance->ExitInstance();
    EXPECT_EQ(profile.GetProfileInt("Settings", "PreviewPages", -1), 2);
}

}  // namespace

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppStrings.h"
#include "app/PlatformStartFailure.h"
#include "app/QtPlatformChoice.h"
#include "app/TessaronApp.h"
#include "app/TessaronInstance.h"
#include "platform/dialogs/QtUserPrompts.h"
#include "platform/dialogs/StderrPrompts.h"
#include "platform/keys/CreateEscapeKeySource.h"
#include "platform/keys/X11LockKeySource.h"
#include "platform/printing/SystemPrinters.h"
#include "platform/process/StandardOutput.h"
#include "platform/process/TerminationSignals.h"
#include "platform/process/UserFolders.h"
#include "platform/requests/RequestClient.h"
#include "platform/settings/SettingsProfile.h"
#include "render/ColumnEngine.h"
#include "view/DialogSettingsPrompt.h"

namespace {

// Time for a running program to answer a desktop open; it answers before it shows anything,
// so only a render under way delays it.
constexpr std::chrono::seconds kOfferWait{10};

// One thread per processor the program may use, or the user-interface thread alone when no other
// thread can start.
std::unique_ptr<ColumnEngine> MakeEngine() {
    try {
        return std::make_unique<ColumnEngine>();
    } catch (const std::system_error&) {
        return std::make_unique<ColumnEngine>(1);
    }
}

platform::CommandLineInfo ParseArguments(int argc, char** argv) {
    const std::vector<std::string> parameters(argv + 1, argv + argc);
    return platform::ParseCommandLine(parameters, [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    });
}

// Printing and unregistering need no desktop: with no display, or one that cannot be reached,
// they run on Qt's offscreen platform, so that a script can print from a terminal.
bool IsWindowless(const platform::CommandLineInfo& info) {
    using Command = platform::CommandLineInfo::ShellCommand;
    return info.m_nShellCommand == Command::FilePrint ||
           info.m_nShellCommand == Command::FilePrintTo ||
           info.m_nShellCommand == Command::AppUnregister;
}

// Ends the modal loops, then the main one, and any loop started until the main one has
// returned: the program ends as Exit ends it, without the save question.
void EndEventLoopsNow() {
    auto* const again = new QTimer(QCoreApplication::instance());
    QObject::connect(again, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    again->start(0);
    QCoreApplication::exit(0);
}

// With no screen to show a message box on, messages go to the terminal.
std::unique_ptr<platform::UserPrompts> MakePrompts(const platform::DocTemplate& docTemplate,
                                                   platform::FolderMemory& folders) {
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        return std::make_unique<platform::StderrPrompts>(appstrings::kProgram);
    }
    return std::make_unique<platform::QtUserPrompts>(nullptr, docTemplate.DialogType(), &folders);
}

// Where the file dialogs start: the folder last used, in this run or the one before.
constexpr const char* kFolderSection = "Settings";
constexpr const char* kFolderEntry = "Folder";

// What the instance is built on, once the application object exists. Making the engine
// throws when TESSARON_THREADS or TESSARON_KERNEL is unusable.
struct ProgramParts {
    platform::DocTemplate docTemplate{appstrings::kDocTemplate};
    platform::SettingsProfile profile{QString::fromUtf8(appstrings::kCompany),
                                      QString::fromUtf8(appstrings::kAppTitle)};
    DialogSettingsPrompt settingsPrompt;
    std::unique_ptr<platform::MainWindowEscapeKeySource> keys = platform::CreateEscapeKeySource();
    std::unique_ptr<ColumnEngine> engine = MakeEngine();
    platform::SystemPrinters printers;
    std::unique_ptr<platform::LockKeySource> lockKeys = platform::CreateLockKeySource();
    platform::FolderMemory folders;
    std::unique_ptr<platform::UserPrompts> prompts = MakePrompts(docTemplate, folders);
    QString socketPath = platform::RemoteRequestServer::SocketPath(
        QFileInfo(CTessaronApp::applicationFilePath()).fileName());
};

// Read before Qt starts, which takes the start-up id out of the environment. An id that is not
// one a launcher writes is not handed on.
platform::LaunchActivation LaunchFromEnvironment() {
    const auto id = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && platform::IsLaunchId(value) ? std::string(value) : std::string();
    };
    return {id("DESKTOP_STARTUP_ID"), id("XDG_ACTIVATION_TOKEN")};
}

InstanceServices Wire(ProgramParts& parts, const platform::LaunchActivation& launch) {
    auto* const windowPrompts = dynamic_cast<platform::QtUserPrompts*>(parts.prompts.get());
    return InstanceServices{
        .docTemplate = parts.docTemplate,
        .profile = parts.profile,
        .frame = FrameServices{.keys = *parts.keys,
                               .engine = *parts.engine,
                               .printers = parts.printers,
                               .prompts = *parts.prompts,
                               .askOpenPath =
                                   [&parts](QWidget* parent) {
                                       return platform::AskOpenPath(
                                           parent, parts.docTemplate.DialogType(), &parts.folders);
                                   },
                               .lockKeys = *parts.lockKeys,
                               .profile = parts.profile,
                               .docTemplate = parts.docTemplate},
        .printerSelection = parts.printers,
        .desktopFolders = platform::DesktopFolders::FromEnvironment(),
        .programPath = CTessaronApp::applicationFilePath(),
        .socketPath = parts.socketPath,
        .onFrameCreated =
            [&parts, windowPrompts](CTessaronDoc& document, CMainFrame& frame) {
                document.SetSettingsPrompt(&parts.settingsPrompt);
                document.SetIterationsPrompt(&parts.settingsPrompt);
                parts.settingsPrompt.SetMainWindow(&frame);
                parts.keys->SetMainWindow(&frame);
                if (windowPrompts != nullptr) {
                    windowPrompts->SetParent(&frame);
                }
            },
        .offerRequest =
            [&parts](const std::string& request) {
                return platform::SendRequest(QFile::encodeName(parts.socketPath).toStdString(),
                                             request, kOfferWait);
            },
        .launch = launch};
}

// Start-up, then the event loop unless the command line's work is done at start-up.
int Run(ProgramParts& parts, const platform::CommandLineInfo& info,
        const platform::LaunchActivation& launch) {
    const std::string folder = parts.profile.GetProfileString(kFolderSection, kFolderEntry, "");
    parts.folders.SetFolder(folder);
    TessaronInstance instance(Wire(parts, launch));
    int status = 0;
    if (const std::optional<int> endsNow = instance.InitInstance(info)) {
        status = *endsNow;
    } else {
        platform::TerminationSignals ending([](int) { EndEventLoopsNow(); });
        // The settings are written after the loop: a second signal must not end the program
        // before that (a logout sends HUP, then TERM).
        ending.IgnoreAfterwards();
        status = CTessaronApp::exec();
    }
    instance.ExitInstance();
    // Written only when a dialog chose another, so that nothing comes back after /Unregister.
    if (parts.folders.Folder() != folder) {
        parts.profile.WriteProfileString(kFolderSection, kFolderEntry, parts.folders.Folder());
    }
    return status;
}

// The application object, on the platforms chosen for the displays there are. argc must outlive it.
std::unique_ptr<CTessaronApp> StartApplication(int& argc, char** argv, bool windowless) {
    const std::string platform = QtPlatformFor(CurrentDisplayEnvironment(), windowless);
    if (!platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    }
    std::unique_ptr<CTessaronApp> app;
    {
        const PlatformStartFailure noDisplay;
        app = std::make_unique<CTessaronApp>(argc, argv);
    }
    if (!platform.empty()) {
        qunsetenv("QT_QPA_PLATFORM");  // the programs started from here choose for themselves
    }
    return app;
}

// --help and --version, answered without a display.
std::optional<int> AnswerWithoutStarting(const platform::CommandLineInfo& early) {
    if (early.m_bShowHelp) {
        std::cout << appstrings::kUsage;
    } else if (early.m_bShowVersion) {
        std::cout << appstrings::kAppTitle << ' ' << appstrings::kVersion << '\n';
    } else {
        return std::nullopt;
    }
    return platform::StandardOutputStatus(appstrings::kProgram);
}

// Qt and the programs started from here find the home in $HOME alone.
void TakeHomeFromPasswordDatabase() {
    if (const std::string home = platform::UserHome(); !home.empty()) {
        ::setenv("HOME", home.c_str(), 1);
    }
}

// Settings that did not reach their file are lost: the run says so and fails.
int WithSettingsWritten(const platform::SettingsProfile& profile, int status) {
    const std::string failed = profile.FailedFile();
    if (failed.empty()) {
        return status;
    }
    std::cerr << appstrings::kProgram << ": the settings could not be written to " << failed
              << ".\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    TakeHomeFromPasswordDatabase();
    const platform::CommandLineInfo early = ParseArguments(argc, argv);
    if (const std::optional<int> status = AnswerWithoutStarting(early)) {
        return *status;
    }
    const platform::LaunchActivation launch = LaunchFromEnvironment();
    const std::unique_ptr<CTessaronApp> app = StartApplication(argc, argv, IsWindowless(early));
    // Qt has taken its own options out of the arguments by now.
    const platform::CommandLineInfo info = ParseArguments(argc, argv);
    std::unique_ptr<ProgramParts> parts;
    try {
        parts = std::make_unique<ProgramParts>();
    } catch (const std::exception& error) {
        std::cerr << appstrings::kProgram << ": " << error.what() << '\n';
        return 1;
    }
    if (const std::string& reason = parts->profile.NotUsedReason(); !reason.empty()) {
        std::cerr << appstrings::kProgram << ": " << reason << '\n';
    }
    app->SetPrompts(parts->prompts.get());
    const int status = Run(*parts, info, launch);
    app->SetPrompts(nullptr);
    return WithSettingsWritten(parts->profile, status);
}

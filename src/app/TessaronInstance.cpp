#include "TessaronInstance.h"

#include <QApplication>
#include <iostream>

#include "app/AppStrings.h"
#include "app/DesktopIdentity.h"
#include "platform/dialogs/StderrPrompts.h"
#include "platform/settings/Profile.h"
#include "platform/windows/FileDrops.h"
#include "platform/windows/LaunchFocus.h"

namespace {

using Command = platform::CommandLineInfo::ShellCommand;

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPages = "PreviewPages";
constexpr const char* kUnregistered =
    "Desktop registration entries have been removed and the settings file (if any) was deleted.";
constexpr const char* kRegistrationKept = "Some desktop registration entries could not be removed.";
constexpr const char* kSettingsKept = "The settings file could not be deleted.";

}  // namespace

TessaronInstance::TessaronInstance(InstanceServices services) : m_services(std::move(services)) {}

TessaronInstance::~TessaronInstance() = default;

platform::DesktopRegistration TessaronInstance::Registration() const {
    return platform::DesktopRegistration(TessaronDesktopType(m_services.docTemplate),
                                         m_services.desktopFolders);
}

std::optional<int> TessaronInstance::InitInstance(const platform::CommandLineInfo& info) {
    LoadStdProfileSettings();
    Registration().Register(m_services.programPath, TessaronDesktopIcons);
    if (const std::optional<int> status = ProcessShellCommand(info)) {
        return status;
    }
    EnableShellOpen();
    ShowMainWindow();
    // The preview shows the open document's page: a drop must not change the document under it.
    new platform::FileDrops(
        *m_pFrame, [this](const std::vector<std::string>& paths) { OpenDroppedFiles(paths); },
        [this] { return !m_pFrame->View().Printing().IsPreviewing(); });
    return std::nullopt;
}

void TessaronInstance::LoadStdProfileSettings() {
    m_recentFiles.ReadList(m_services.profile);
    m_nNumPreviewPages = m_services.profile.GetProfileInt(kSettingsSection, kPreviewPages, 0);
}

void TessaronInstance::CreateFrame() {
    m_pDocument = std::make_unique<CTessaronDoc>(m_services.profile);
    const FrameServices& given = m_services.frame;
    m_pFrame =
        std::make_unique<CMainFrame>(*m_pDocument, FrameServices{.keys = given.keys,
                                                                 .engine = given.engine,
                                                                 .printers = given.printers,
                                                                 .prompts = m_prompts,
                                                                 .askOpenPath = given.askOpenPath,
                                                                 .lockKeys = given.lockKeys,
                                                                 .profile = given.profile,
                                                                 .docTemplate = given.docTemplate});
    m_pAppCommands = std::make_unique<CAppCommands>(*m_pFrame);
    m_pFrame->Router().AddTarget(*m_pAppCommands);
    m_pFrame->Files().SetRecentFileList(&m_recentFiles);
    m_pRecentFileMenu = new RecentFileMenu(*m_pFrame, m_recentFiles,
                                           [this](std::size_t index) { OpenRecentFile(index); });
    m_pFrame->View().Printing().SetPreviewPages(m_nNumPreviewPages);
    if (m_services.onFrameCreated) {
        m_services.onFrameCreated(*m_pDocument, *m_pFrame);
    }
}

std::optional<int> TessaronInstance::ProcessShellCommand(const platform::CommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case Command::FileOpen:
            CreateFrame();
            return OpenAtStart(info.m_strFileName) ? std::nullopt : std::optional<int>(1);
        case Command::FilePrint:
        case Command::FilePrintTo:
            return PrintAtStart(info);
        case Command::AppUnregister:
            return Unregister();
        case Command::FileDDE:
            if (!info.m_strFileName.empty()) {
                return OpenFromDesktop(info.m_strFileName);
            }
            break;
        case Command::FileNew:
            break;
    }
    CreateFrame();
    m_pDocument->SendInitialUpdate();
    return std::nullopt;
}

// Before the window shows, a box alone would leave a terminal's user without the reason, so the
// reason also goes to the standard error stream, unless the prompts write there already.
bool TessaronInstance::OpenAtStart(const std::string& path) {
    const bool onTerminal =
        dynamic_cast<const platform::StderrPrompts*>(&m_services.frame.prompts) != nullptr;
    const RequestPrompts::RequestScope alsoOnTerminal(
        m_prompts, [onTerminal](const std::string& failure) {
            if (!onTerminal && !failure.empty()) {
                std::cerr << appstrings::kProgram << ": " << failure << '\n';
            }
        });
    const bool opened = m_pFrame->Files().OpenDocumentFile(path);
    m_pFrame->UpdateTitle();
    return opened;
}

// A desktop open goes to the program already running, so that one window and one set of
// settings stay. Of desktop opens started together, the first to take the request socket's
// name opens its document and takes the others' requests, which wait until it answers; when
// none answers, this program opens the document itself.
std::optional<int> TessaronInstance::OpenFromDesktop(const std::string& file) {
    const std::string path = platform::NormalDocumentPath(file);
    if (!ListenForRequests()) {
        if (const std::optional<int> status = OfferToRunningProgram(path)) {
            return status;
        }
    }
    CreateFrame();
    return OpenAtStart(path) ? std::nullopt : std::optional<int>(1);
}

// The running window shows what came of the open, except when it refused it as busy. It took
// over the launch, so this process ends the launch's start-up notification.
std::optional<int> TessaronInstance::OfferToRunningProgram(const std::string& path) {
    if (!m_services.offerRequest) {
        return std::nullopt;
    }
    const std::optional<std::string> reply = OfferOpen(path);
    if (!reply) {
        return std::nullopt;
    }
    platform::EndStartupNotification(m_services.launch.startupId);
    m_bWriteSettingsAtExit = false;
    if (*reply == "OK") {
        return 0;
    }
    std::cerr << appstrings::kProgram << ": the running Tessaron did not open " << path << ": "
              << *reply << '\n';
    if (const std::string busy = "ERROR busy: "; reply->starts_with(busy)) {
        m_prompts.ShowError("Tessaron is busy: " + reply->substr(busy.size()) + ". " + path +
                            " was not opened.");
    }
    return 1;
}

// The open carries the launch's ids for the window to raise itself with. A program from before
// them refuses that spelling, so the plain one follows.
std::optional<std::string> TessaronInstance::OfferOpen(const std::string& path) {
    platform::ExecuteRequest open{
        platform::ExecuteRequest::Kind::Open, path, {}, {}, {}, m_services.launch};
    if (!open.activation.IsEmpty()) {
        if (const std::optional<std::string> request = platform::FormatExecuteRequest(open)) {
            const std::optional<std::string> reply = m_services.offerRequest(*request);
            if (!reply || *reply != platform::kUnknownRequestReply) {
                return reply;
            }
        }
        open.activation = {};
    }
    const std::optional<std::string> request = platform::FormatExecuteRequest(open);
    return request ? m_services.offerRequest(*request) : std::nullopt;
}

// The document is printed by the view with no dialog and no window, and the program ends.
int TessaronInstance::PrintAtStart(const platform::CommandLineInfo& info) {
    if (info.m_strFileName.empty()) {
        m_prompts.ShowError("No document was named to print.");
        return 1;
    }
    if (info.m_nShellCommand == Command::FilePrintTo && info.m_strPrinterName.empty()) {
        m_prompts.ShowError("No printer was named to print on.");
        return 1;
    }
    CreateFrame();
    if (!OpenAtStart(info.m_strFileName)) {
        return 1;
    }
    const std::string printer =
        info.m_nShellCommand == Command::FilePrintTo ? info.m_strPrinterName : "";
    const std::string failure = PrintOpenDocument(printer);
    return failure.empty() ? 0 : 1;
}

// Driver and port mean nothing here: a printer is known by its name alone. A printer named for
// the print serves it alone; the choice in force before is put back.
std::string TessaronInstance::PrintOpenDocument(const std::string& printer) {
    bool printed = false;
    const auto print = [this, &printed] {
        printed = m_pFrame->View().Printing().OnFilePrintDirect();
    };
    if (printer.empty()) {
        print();
    } else if (!m_services.printerSelection.PrintOn(QString::fromStdString(printer), print)) {
        m_prompts.ShowError("The printer \"" + printer + "\" is not installed.");
        return "the printer is not installed";
    }
    return printed ? "" : "the document could not be printed";
}

// What could not be removed, such as files a run as root left, is said, and the run fails.
int TessaronInstance::Unregister() {
    const bool registrationRemoved = Registration().Unregister();
    const bool settingsRemoved = m_services.profile.RemoveAll();
    m_bWriteSettingsAtExit = false;
    std::string kept = registrationRemoved ? "" : kRegistrationKept;
    if (!settingsRemoved) {
        kept += (kept.empty() ? "" : " ") + std::string(kSettingsKept);
    }
    if (!kept.empty()) {
        m_prompts.ShowError(kept);
        return 1;
    }
    m_prompts.ShowMessage(kUnregistered, platform::UserPrompts::Icon::Information,
                          platform::UserPrompts::Buttons::Ok);
    return 0;
}

void TessaronInstance::EnableShellOpen() {
    if (!m_pServer) {
        ListenForRequests();
    }
}

// True when this program took the socket's name; requests are read once the event loop runs.
bool TessaronInstance::ListenForRequests() {
    m_pServer = std::make_unique<platform::RemoteRequestServer>(
        [this](const platform::ExecuteRequest& request,
               const platform::RemoteRequestServer::Answer& answer) {
            return OnRemoteRequest(request, answer);
        });
    if (!m_pServer->Listen(m_services.socketPath)) {
        m_pServer.reset();
    }
    return m_pServer != nullptr;
}

void TessaronInstance::ShowMainWindow() {
    m_pFrame->setWindowState(m_pFrame->windowState() & ~Qt::WindowMinimized);
    m_pFrame->show();
    m_pFrame->raise();
    m_pFrame->activateWindow();
}

// A request would otherwise run inside the nested event loop of a dialog, a message box or a
// menu, or change the document under the print preview: it is refused and changes nothing.
std::string TessaronInstance::BusyReason() const {
    if (QApplication::activeModalWidget() != nullptr) {
        return "a dialog box is open";
    }
    if (QApplication::activePopupWidget() != nullptr) {
        return "a menu is open";
    }
    if (m_pFrame->View().Printing().IsPreviewing()) {
        return "print preview is open";
    }
    return {};
}

std::string TessaronInstance::OnRemoteRequest(const platform::ExecuteRequest& request,
                                              const platform::RemoteRequestServer::Answer& answer) {
    using Kind = platform::ExecuteRequest::Kind;
    if (const std::string busy = BusyReason(); !busy.empty()) {
        return "busy: " + busy;
    }
    const RequestPrompts::RequestScope answerFirst(m_prompts, answer);
    if (request.kind == Kind::Open) {
        ShowMainWindow();
        platform::ActivateForLaunch(*m_pFrame, request.activation.startupId,
                                    request.activation.token);
    }
    const platform::DocumentFiles::OpenResult result = m_pFrame->Files().Open(request.path);
    m_pFrame->UpdateTitle();
    if (result == platform::DocumentFiles::OpenResult::Cancelled) {
        return "the user kept the document that was open";
    }
    if (result == platform::DocumentFiles::OpenResult::Failed) {
        return "the document could not be opened";
    }
    return request.kind == Kind::Open
               ? ""
               : PrintOpenDocument(request.kind == Kind::PrintTo ? request.printer : "");
}

// An entry whose document cannot be opened leaves the list; one whose save question was
// cancelled stays. A Save As at the question may have moved it, so it goes by its path.
void TessaronInstance::OpenRecentFile(std::size_t index) {
    if (index >= m_recentFiles.GetSize()) {
        return;
    }
    const std::string path = m_recentFiles[index];
    if (m_pFrame->Files().Open(path) == platform::DocumentFiles::OpenResult::Failed) {
        m_recentFiles.Remove(path);
    }
    m_pFrame->UpdateTitle();
    m_pRecentFileMenu->Update();
}

// Each file opens as File > Open opens it, so the save question comes before the first; a
// cancelled question leaves the rest unopened.
void TessaronInstance::OpenDroppedFiles(const std::vector<std::string>& paths) {
    m_pFrame->activateWindow();
    for (const std::string& path : paths) {
        const platform::DocumentFiles::OpenResult result = m_pFrame->Files().Open(path);
        m_pFrame->UpdateTitle();
        if (result == platform::DocumentFiles::OpenResult::Cancelled) {
            break;
        }
    }
}

void TessaronInstance::ExitInstance() {
    platform::DesktopRegistration::WaitForCacheTools();
    if (!m_bWriteSettingsAtExit) {
        return;
    }
    m_recentFiles.WriteList(m_services.profile);
    if (m_pFrame) {
        m_nNumPreviewPages = m_pFrame->View().Printing().PreviewPages();
    }
    if (m_nNumPreviewPages != 0) {
        m_services.profile.WriteProfileInt(kSettingsSection, kPreviewPages, m_nNumPreviewPages);
    }
}

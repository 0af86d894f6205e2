#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/MainFrame.h"
#include "app/RecentFileMenu.h"
#include "app/RequestPrompts.h"
#include "model/TessaronDoc.h"
#include "platform/desktop/DesktopRegistration.h"
#include "platform/document/DocTemplate.h"
#include "platform/document/RecentFileList.h"
#include "platform/printing/PrinterSelection.h"
#include "platform/process/CommandLineInfo.h"
#include "platform/requests/ExecuteRequest.h"
#include "platform/requests/RemoteRequestServer.h"

// What the running program is given to work with, so that tests can give their own.
struct InstanceServices {
    const platform::DocTemplate& docTemplate;
    platform::Profile& profile;
    FrameServices frame;
    // Where a print-to request chooses its printer for that print alone.
    platform::PrinterSelection& printerSelection;
    platform::DesktopFolders desktopFolders;
    QString programPath;  // the executable the desktop starts
    QString socketPath;   // where remote requests are taken; empty for none
    // Connects what needs the window, once the document and the window exist.
    std::function<void(CTessaronDoc&, CMainFrame&)> onFrameCreated;
    // Offers a request to a program already running: its reply line, or nothing when none
    // answers.
    std::function<std::optional<std::string>(const std::string& request)> offerRequest;
    // What the launcher gave this process, handed on with a desktop open.
    platform::LaunchActivation launch;
};

// The running program from start-up to exit: the settings, the recent-file list, the one
// document and its window, the desktop registration, the command line and remote requests.
class TessaronInstance {
public:
    explicit TessaronInstance(InstanceServices services);
    ~TessaronInstance();
    TessaronInstance(const TessaronInstance&) = delete;
    TessaronInstance& operator=(const TessaronInstance&) = delete;

    // Start-up in order. Gives the exit status when the program is to end at once, and nothing
    // when the main window shows and the event loop is to run.
    std::optional<int> InitInstance(const platform::CommandLineInfo& info);
    // The desktop's cache tools let finish, and the recent-file list and the preview's pages
    // written back unless settings were removed.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pFrame.get(); }
    CTessaronDoc* Document() const { return m_pDocument.get(); }
    platform::RecentFileList& RecentFiles() { return m_recentFiles; }
    platform::DesktopRegistration Registration() const;

private:
    void LoadStdProfileSettings();
    void CreateFrame();
    std::optional<int> ProcessShellCommand(const platform::CommandLineInfo& info);
    bool OpenAtStart(const std::string& path);
    std::optional<int> OpenFromDesktop(const std::string& file);
    std::optional<int> OfferToRunningProgram(const std::string& path);
    std::optional<std::string> OfferOpen(const std::string& path);
    int PrintAtStart(const platform::CommandLineInfo& info);
    int Unregister();
    void EnableShellOpen();
    bool ListenForRequests();
    void ShowMainWindow();
    std::string BusyReason() const;
    std::string OnRemoteRequest(const platform::ExecuteRequest& request,
                                const platform::RemoteRequestServer::Answer& answer);
    std::string PrintOpenDocument(const std::string& printer);
    void OpenRecentFile(std::size_t index);
    void OpenDroppedFiles(const std::vector<std::string>& paths);

    InstanceServices m_services;
    RequestPrompts m_prompts{m_services.frame.prompts};
    platform::RecentFileList m_recentFiles{4};
    int m_nNumPreviewPages = 0;
    std::unique_ptr<CTessaronDoc> m_pDocument;
    // Outlives the frame, whose route it ends.
    std::unique_ptr<CAppCommands> m_pAppCommands;
    RecentFileMenu* m_pRecentFileMenu = nullptr;  // owned by the window
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<platform::RemoteRequestServer> m_pServer;
    bool m_bWriteSettingsAtExit = true;  // not after an unregister run or a handed-on open
};

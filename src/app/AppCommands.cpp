/*
 * Ties four command ids to member functions that act through the frame's files, services and
 * title.
 */
#include "AppCommands.h"

#include "app/AboutDialog.h"
#include "app/MainFrame.h"
#include "model/CommandIds.h"

// The handlers capture this, so the table holds only while the object stays at its address.
CAppCommands::CAppCommands(CMainFrame& frame)
    : m_frame(frame),
      m_commands{
          {ID_FILE_NEW, [this] { OnFileNew(); }, {}},
          {ID_FILE_OPEN, [this] { OnFileOpen(); }, {}},
          {ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); }, {}},
          {ID_APP_ABOUT, [this] { OnAppAbout(); }, {}},
      } {}

std::span<const platform::CommandHandler> CAppCommands::CommandHandlers() const {
    return m_commands;
}

void CAppCommands::OnFileNew() {
    m_frame.Files().NewDocument();
    m_frame.UpdateTitle();
}

void CAppCommands::OnFileOpen() {
    // A cancelled dialog gives no path, and both document and title stay as they are.
    if (const std::optional<std::string> path = m_frame.Services().askOpenPath(&m_frame)) {
        m_frame.Files().OpenDocumentFile(*path);
        m_frame.UpdateTitle();
    }
}

void CAppCommands::OnFilePrintSetup() {
    // A false result is reported to the user as a missing printer.
    if (!m_frame.Services().printers.ShowPrintSetup(&m_frame)) {
        m_frame.Services().prompts.ShowMessage(platform::kNoPrinterMessage,
                                               platform::UserPrompts::Icon::Warning,
                                               platform::UserPrompts::Buttons::Ok);
    }
}

void CAppCommands::OnAppAbout() {
    // exec() returns only once the box is closed, so the dialog can live on the stack.
    CAboutDialog dialog(&m_frame);
    dialog.exec();
}

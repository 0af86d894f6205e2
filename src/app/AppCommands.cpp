/*
 * Ties command ids to handlers through a table that callers read as a span. The handlers keep no
 * document state of their own: they reach the files, the document and the services through the
 * frame, which must therefore outlive this object. Where a handler asks for a path, an empty
 * answer ends the command with nothing changed.
 */
#include "AppCommands.h"

#include <QFileInfo>

#include "app/AboutDialog.h"
#include "app/MainFrame.h"
#include "app/render-cli/DocumentImage.h"
#include "model/CommandIds.h"
#include "platform/windows/WaitCursor.h"

// The lambdas capture this, so the table works only for the object that built it; a copied table
// would still call the first one.
CAppCommands::CAppCommands(CMainFrame& frame)
    : m_frame(frame),
      m_commands{
          {ID_FILE_NEW, [this] { OnFileNew(); }, {}},
          {ID_FILE_OPEN, [this] { OnFileOpen(); }, {}},
          {ID_FILE_EXPORT_IMAGE, [this] { OnFileExportImage(); }, {}},
          {ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); }, {}},
          {ID_APP_ABOUT, [this] { OnAppAbout(); }, {}},
      } {}

std::span<const platform::CommandHandler> CAppCommands::CommandHandlers() const {
    // The span refers to m_commands itself and must not be used after this object is gone.
    return m_commands;
}

void CAppCommands::OnFileNew() {
    m_frame.Files().NewDocument();
    m_frame.UpdateTitle();
}

void CAppCommands::OnFileOpen() {
    if (const std::optional<std::string> path = m_frame.Services().askOpenPath(&m_frame)) {
        m_frame.Files().OpenDocumentFile(*path);
        m_frame.UpdateTitle();
    }
}

namespace {

// The document's name with the extension .png.
std::string SuggestedImageName(const platform::Document& document) {
    const std::string& path = document.GetPathName();
    // Only the last extension goes, and the folder with it: "/tmp/a.b.tsn" suggests "a.b.png". A
    // document without a path uses its title.
    const QFileInfo named(QString::fromStdString(path.empty() ? document.GetTitle() : path));
    return (named.completeBaseName() + QStringLiteral(".png")).toStdString();
}

}  // namespace

// The image is rendered afresh, whole, however far the drawing on the screen came.
void CAppCommands::OnFileExportImage() {
    const std::optional<std::string> path =
        m_frame.Services().prompts.AskExportPath(SuggestedImageName(m_frame.Document()));
    if (!path) {
        return;
    }
    // Declared outside the block so that it outlives the wait cursor, which is destroyed before an
    // error is shown.
    std::string failure;
    {
        // The user asked for the file and waits for it: the cursor says so at once.
        platform::WaitCursor wait(std::chrono::milliseconds(0));
        wait.Poll();
        failure = ExportDocumentImage(m_frame.Document(), m_frame.Services().engine, *path);
    }
    if (!failure.empty()) {
        m_frame.Services().prompts.ShowError(failure);
    }
}

void CAppCommands::OnFilePrintSetup() {
    if (!m_frame.Services().printers.ShowPrintSetup(&m_frame)) {
        m_frame.Services().prompts.ShowMessage(platform::kNoPrinterMessage,
                                               platform::UserPrompts::Icon::Warning,
                                               platform::UserPrompts::Buttons::Ok);
    }
}

void CAppCommands::OnAppAbout() {
    CAboutDialog dialog(&m_frame);
    dialog.exec();
}

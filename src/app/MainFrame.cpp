#include "MainFrame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

#include "platform/core/CommandIds.h"

CMainFrame::CMainFrame(CTessaronDoc& document, FrameServices services)
    : m_document(document),
      m_services(std::move(services)),
      m_files(document, m_services.prompts),
      m_pStack(new QStackedWidget(this)),
      m_pView(new CTessaronView(document,
                                ViewServices{m_services.keys, m_services.engine,
                                             m_services.printers, *this, m_services.prompts},
                                m_pStack)),
      m_commands(BuildCommandHandlers()) {
    m_pStack->addWidget(m_pView);
    setCentralWidget(m_pStack);
    // Commands go to the view first, then to the document, then to the window.
    m_router.AddTarget(*m_pView);
    m_router.AddTarget(m_document);
    m_router.AddTarget(*this);
    m_pActions = std::make_unique<CommandActions>(*this, m_router);
    statusBar();
    resize(640, 520);
    UpdateTitle();
}

CMainFrame::~CMainFrame() = default;

std::vector<platform::CommandHandler> CMainFrame::BuildCommandHandlers() {
    return {
        {ID_FILE_NEW, [this] { RunFileCommand([this] { m_files.NewDocument(); }); }, {}},
        {ID_FILE_OPEN, [this] { RunFileCommand([this] { OnFileOpen(); }); }, {}},
        {ID_FILE_SAVE, [this] { RunFileCommand([this] { m_files.Save(); }); }, {}},
        {ID_FILE_SAVE_AS, [this] { RunFileCommand([this] { m_files.SaveAs(); }); }, {}},
        {ID_APP_EXIT, [this] { OnAppExit(); }, {}},
    };
}

std::span<const platform::CommandHandler> CMainFrame::CommandHandlers() const {
    return m_commands;
}

void CMainFrame::RunFileCommand(const std::function<void()>& command) {
    command();
    UpdateTitle();
}

void CMainFrame::OnFileOpen() {
    if (const std::optional<std::string> path = m_services.askOpenPath(this)) {
        m_files.OpenDocumentFile(*path);
    }
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(QString::fromStdString(m_document.GetTitle()) + QStringLiteral(" - Tessaron"));
}

// The preview takes the window's place of the view, and only Exit stays available.
void CMainFrame::ShowPreview(QWidget& panel) {
    m_bToolBarWasVisible = m_pActions->ToolBar().isVisible();
    m_pActions->ToolBar().hide();
    menuBar()->hide();
    // Commands stop before the panel shows, since showing it draws the pages and so handles the
    // events waiting.
    m_router.Suspend({ID_APP_EXIT});
    m_pStack->addWidget(&panel);
    m_pStack->setCurrentWidget(&panel);
}

void CMainFrame::EndPreview(QWidget& panel) {
    m_pStack->removeWidget(&panel);
    m_pStack->setCurrentWidget(m_pView);
    menuBar()->show();
    m_pActions->ToolBar().setVisible(m_bToolBarWasVisible);
    m_router.Resume();
}

// Exit also ends a print preview, where closing the window only ends the preview.
void CMainFrame::OnAppExit() {
    m_pView->Printing().EndPreview();
    close();
}

// Closing the window during print preview ends the preview.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_pView->Printing().IsPreviewing()) {
        m_pView->Printing().EndPreview();
        event->ignore();
        return;
    }
    if (!m_files.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

#include "MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>

#include "app/FrameStatusBar.h"
#include "app/WebSite.h"
#include "app/WindowPlacement.h"
#include "model/CommandIds.h"
#include "platform/help/HelpKeyFilter.h"
#include "platform/help/HelpTopics.h"
#include "platform/windows/FloatingBarReshaper.h"

namespace {

constexpr const char* kViewHelp =
    "The image of the current region. Drag a square over it with the left mouse button, or "
    "place one with the arrow keys (Shift+arrows resize it, Ctrl for one pixel), then zoom into "
    "the square with Zoom In (F2 or Enter); Zoom Out (F3) goes back. Ctrl+wheel zooms at the "
    "pointer. Esc stops a long drawing.";

QIcon ProgramIcon() {
    QIcon icon(QStringLiteral(":/res/icons/tessaron-32.xpm"));
    icon.addFile(QStringLiteral(":/res/icons/tessaron-16.xpm"));
    return icon;
}

}  // namespace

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
    m_pView->setWhatsThis(QString::fromLatin1(kViewHelp));
    // Commands go to the view first, then to the document, then to the window.
    m_router.AddTarget(*m_pView);
    m_router.AddTarget(m_document);
    m_router.AddTarget(*this);
    BuildBars();
    new platform::HelpKeyFilter([this] { m_router.Execute(ID_HELP); }, this);
    setWindowIcon(ProgramIcon());
    PlaceWindow();
    UpdateTitle();
}

// The window comes back where it was; at the first start it is made to fit the image when it
// is first shown. The tool bar keeps its place but shows at every start.
void CMainFrame::PlaceWindow() {
    m_bPlacementKept = RestoreWindowPlacement(*this, m_services.profile);
    if (!m_bPlacementKept) {
        resize(640, 520);
    }
    m_pActions->ToolBar().setHidden(false);
    connect(m_pView, &CTessaronView::ImageSideChanged, this, [this] {
        if (isVisible()) {
            FitImage();
        }
    });
}

void CMainFrame::FitImage() {
    const int side = m_document.GetResolution();
    GrowToShow(*this, *m_pView, QSize(side, side));
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_bShown && !m_bPlacementKept) {
        FitImage();
    }
    m_bShown = true;
}

CMainFrame::~CMainFrame() = default;

// Both bars show at every start, the tool bar docked at the top.
void CMainFrame::BuildBars() {
    m_pActions = std::make_unique<CommandActions>(*this, m_router);
    m_pStatusPanes = new FrameStatusBar(*this, m_services.lockKeys);
    for (QMenu* menu : m_pActions->Menus()) {
        m_pStatusPanes->WatchMenu(*menu);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateBarChecks);
    }
    m_pStatusPanes->WatchToolBar(m_pActions->ToolBar());
    connect(m_pView, &CTessaronView::PrecisionChanged, m_pStatusPanes,
            &FrameStatusBar::SetPastPrecision);
    new platform::FloatingBarReshaper(m_pActions->ToolBar());
    for (CommandId id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        m_pActions->Action(id)->setCheckable(true);
    }
    UpdateBarChecks();
}

std::vector<platform::CommandHandler> CMainFrame::BuildCommandHandlers() {
    return {
        {ID_FILE_SAVE, [this] { RunFileCommand([this] { m_files.Save(); }); }, {}},
        {ID_FILE_SAVE_AS, [this] { RunFileCommand([this] { m_files.SaveAs(); }); }, {}},
        {ID_APP_EXIT, [this] { OnAppExit(); }, {}},
        {ID_VIEW_TOOLBAR, [this] { ToggleBar(m_pActions->ToolBar()); }, {}},
        {ID_VIEW_STATUS_BAR, [this] { ToggleBar(*statusBar()); }, {}},
        {ID_HELP, [this] { OnHelpTopics(); }, {}},
        {ID_HELP_WEB_SITE, [this] { OnVisitWebSite(); }, {}},
        {ID_HELP_FINDER, [this] { OnHelpTopics(); }, {}},
        {ID_CONTEXT_HELP, [this] { OnContextHelp(); }, {}},
        {ID_DEFAULT_HELP, [this] { OnHelpTopics(); }, {}},
    };
}

std::span<const platform::CommandHandler> CMainFrame::CommandHandlers() const {
    return m_commands;
}

void CMainFrame::RunFileCommand(const std::function<void()>& command) {
    command();
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(QString::fromStdString(
        m_document.GetTitle() + " - " +
        m_services.docTemplate.GetDocString(platform::DocTemplate::windowTitle)));
}

void CMainFrame::ToggleBar(QWidget& bar) {
    bar.setVisible(bar.isHidden());
    UpdateBarChecks();
}

void CMainFrame::UpdateBarChecks() {
    m_pActions->Action(ID_VIEW_TOOLBAR)->setChecked(!m_pActions->ToolBar().isHidden());
    m_pActions->Action(ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::OnHelpTopics() {
    platform::OpenHelpTopics(platform::HelpFolders(), *this,
                             [this] { m_services.prompts.ShowError(platform::kHelpLaunchFailed); });
}

// Whether the browser could be started is not reported.
void CMainFrame::OnVisitWebSite() {
    OpenWebSite(m_services.profile);
}

void CMainFrame::OnContextHelp() {
    QWhatsThis::enterWhatsThisMode();
}

// In help mode a click on something without help of its own comes here: the topics open.
bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::WhatsThis) {
        QWhatsThis::leaveWhatsThisMode();
        m_router.Execute(ID_DEFAULT_HELP);
        return true;
    }
    return QMainWindow::event(event);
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

// The bars are laid out again before the view comes back, so that it comes back at its own size
// and keeps its scroll position, which a taller view for a moment would cut back.
void CMainFrame::EndPreview(QWidget& panel) {
    menuBar()->show();
    m_pActions->ToolBar().setVisible(m_bToolBarWasVisible);
    layout()->activate();
    m_pStack->removeWidget(&panel);
    m_pStack->setCurrentWidget(m_pView);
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
    SaveWindowPlacement(*this, m_services.profile);
    event->accept();
}

#include "PreviewPanel.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform {

PreviewPanel::PreviewPanel(std::unique_ptr<QPrinter> printer, int pagesSideBySide,
                           Handlers handlers)
    : m_pPrinter(std::move(printer)), m_handlers(std::move(handlers)) {
    m_pPages = new QPrintPreviewWidget(m_pPrinter.get(), this);
    m_pPages->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(m_pPages, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* pages) { m_handlers.paintPages(*pages); });
    connect(m_pPages, &QPrintPreviewWidget::previewChanged, this, &PreviewPanel::UpdateNavigation);
    QToolBar* bar = BuildBar();
    m_pPrintButton = bar->widgetForAction(m_pPrint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pPages, 1);
    SetPagesSideBySide(pagesSideBySide);
}

// The keyboard starts on Print, as a dialog's starts on its first button.
void PreviewPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pPrintButton->setFocus();
}

// The pages widget refers to the printer, so it goes first.
PreviewPanel::~PreviewPanel() {
    delete m_pPages;
}

QToolBar* PreviewPanel::BuildBar() {
    auto* bar = new QToolBar(this);
    m_pPrint = bar->addAction(QStringLiteral("&Print..."), this, [this] { m_handlers.print(); });
    m_pNextPage = bar->addAction(QStringLiteral("&Next Page"), this,
                                 [this] { m_pPages->setCurrentPage(m_pPages->currentPage() + 1); });
    m_pPrevPage = bar->addAction(QStringLiteral("Pre&v Page"), this,
                                 [this] { m_pPages->setCurrentPage(m_pPages->currentPage() - 1); });
    m_pPageCount = bar->addAction(QString(), this,
                                  [this] { SetPagesSideBySide(m_nPagesSideBySide == 1 ? 2 : 1); });
    bar->addAction(QStringLiteral("Zoom &In"), this, [this] { m_pPages->zoomIn(); });
    bar->addAction(QStringLiteral("Zoom O&ut"), this, [this] { m_pPages->zoomOut(); });
    m_pClose = bar->addAction(QStringLiteral("&Close"), this, [this] { m_handlers.close(); });
    m_pClose->setShortcut(QKeySequence(Qt::Key_Escape));  // Esc leaves the preview, as elsewhere
    for (QAction* action : bar->actions()) {
        OfferFromTheKeyboard(*bar, *action);
    }
    return bar;
}

// A tool-bar button shows its action's text without the mnemonic and takes no focus, unless
// told: this one keeps the mnemonic, so Alt and the letter press it, and Tab reaches it.
void PreviewPanel::OfferFromTheKeyboard(QToolBar& bar, QAction& action) {
    action.setIconText(action.text());
    bar.widgetForAction(&action)->setFocusPolicy(Qt::StrongFocus);
}

// The button offers the other layout: "Two Page" while one page shows.
void PreviewPanel::SetPagesSideBySide(int pages) {
    m_nPagesSideBySide = pages == 2 ? 2 : 1;
    m_pPages->setViewMode(m_nPagesSideBySide == 1 ? QPrintPreviewWidget::SinglePageView
                                                  : QPrintPreviewWidget::FacingPagesView);
    m_pPageCount->setText(m_nPagesSideBySide == 1 ? QStringLiteral("&Two Page")
                                                  : QStringLiteral("&One Page"));
    m_pPageCount->setIconText(m_pPageCount->text());
    UpdateNavigation();
}

void PreviewPanel::UpdateNavigation() {
    const int step = m_nPagesSideBySide;
    m_pNextPage->setEnabled(m_pPages->currentPage() + step <= m_pPages->pageCount());
    m_pPrevPage->setEnabled(m_pPages->currentPage() > 1);
}

}  // namespace platform

#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

namespace platform {

// The print preview: its own bar (Print..., Next Page, Prev Page, One Page / Two Page,
// Zoom In, Zoom Out, Close) over the pages laid out on the printer. Each button has its
// mnemonic and takes the keyboard's focus; Print has it first.
class PreviewPanel final : public QWidget {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(QPrinter&)> paintPages;
        std::function<void()> print;
        std::function<void()> close;
    };

    PreviewPanel(std::unique_ptr<QPrinter> printer, int pagesSideBySide, Handlers handlers);
    ~PreviewPanel() override;

    int PagesSideBySide() const { return m_nPagesSideBySide; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* BuildBar();
    static void OfferFromTheKeyboard(QToolBar& bar, QAction& action);
    void SetPagesSideBySide(int pages);
    void UpdateNavigation();

    std::unique_ptr<QPrinter> m_pPrinter;
    Handlers m_handlers;
    QPrintPreviewWidget* m_pPages = nullptr;
    QAction* m_pPrint = nullptr;
    QAction* m_pNextPage = nullptr;
    QAction* m_pPrevPage = nullptr;
    QAction* m_pPageCount = nullptr;
    QAction* m_pClose = nullptr;
    QWidget* m_pPrintButton = nullptr;
    int m_nPagesSideBySide = 1;
};

}  // namespace platform

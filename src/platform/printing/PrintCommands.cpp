/*
 * Runs print jobs and the preview for one view, both drawing through PrintPages. A job takes a
 * printer, lets the view prepare a PrintInfo and then draws the page range; a preview keeps that
 * info and draws again whenever its panel asks for pages. The QPointer to the panel also serves as
 * the mark that a preview is running, and two flags put off its end while pages are being drawn.
 */
#include "PrintCommands.h"

#include <QMetaObject>
#include <QPainter>
#include <QPrinter>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "platform/printing/PrinterSurface.h"

namespace platform {
namespace {

constexpr const char* kPrintFailed = "The page could not be printed.";

}  // namespace

PrintCommands::PrintCommands(PrintableView& view, PrinterSource& printers, PreviewHost& host,
                             UserPrompts& prompts)
    : m_view(view), m_printers(printers), m_host(host), m_prompts(prompts) {}

PrintCommands::~PrintCommands() {
    // If the panel was already destroyed elsewhere, the QPointer is null and the delete does
    // nothing.
    delete m_preview.data();
}

bool PrintCommands::DoPreparePrinting(PrintInfo& info) {
    if (info.m_bPreview || info.m_bDirect) {
        return true;
    }
    return m_printers.ShowPrintDialog(*info.m_pPrinter, info, m_view.PrintParent());
}

bool PrintCommands::Print(bool direct) {
    std::unique_ptr<QPrinter> printer = m_printers.DefaultPrinter();
    if (!printer) {
        m_prompts.ShowMessage(kNoPrinterMessage, UserPrompts::Icon::Warning,
                              UserPrompts::Buttons::Ok);
        return false;
    }
    PrintInfo info;
    info.m_bDirect = direct;
    info.m_pPrinter = printer.get();
    // A refusal here is the view's or the user's choice, so no error is shown.
    if (!m_view.OnPreparePrinting(info)) {
        return false;
    }
    if (!PrintPages(*printer, info)) {
        m_prompts.ShowError(kPrintFailed);
        return false;
    }
    return true;
}

bool PrintCommands::PrintPages(QPrinter& printer, const PrintInfo& info) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    PrinterSurface page(painter, Size{printable.width(), printable.height()}, info.m_bPreview);
    for (int number = info.m_nMinPage; number <= info.m_nMaxPage; ++number) {
        // begin has already opened the first page, so a new one is asked for only before the later
        // ones: a range of 2 to 4 makes two newPage calls and three OnPrint calls.
        if (number > info.m_nMinPage && !printer.newPage()) {
            return false;
        }
        m_view.OnPrint(page);
    }
    return painter.end();
}

void PrintCommands::OnFilePrintPreview() {
    if (IsPreviewing()) {
        return;
    }
    std::unique_ptr<QPrinter> printer = m_printers.PreviewPrinter();
    PrintInfo info;
    // Any value but 2 gives one page, including the 0 that stands before the first preview.
    info.m_nNumPreviewPages = m_nPreviewPages == 2 ? 2 : 1;
    info.m_bPreview = true;
    // This pointer stays valid when the printer moves into the panel below, since only its
    // ownership moves; the paint handler's copy of info relies on that.
    info.m_pPrinter = printer.get();
    if (!m_view.OnPreparePrinting(info)) {
        return;
    }
    PreviewPanel::Handlers handlers{
        [this, info](QPrinter& pages) { DrawPreviewPages(pages, info); },
        [this] {
            // EndPreview leaves the panel to deleteLater, so this handler, which the panel holds,
            // still exists for the next call.
            EndPreview();
            OnFilePrint();
        },
        [this] { EndPreview(); }};
    m_preview = new PreviewPanel(std::move(printer), info.m_nNumPreviewPages, std::move(handlers));
    m_view.OnActivateView(false);
    m_host.ShowPreview(*m_preview);
}

// Drawing the pages handles the events already waiting, and one of them may end the preview: the
// panel must outlive the drawing, so the end comes once the drawing is over.
// A failure there is shown here, since it must not unwind through the preview's own drawing.
void PrintCommands::DrawPreviewPages(QPrinter& pages, const PrintInfo& info) {
    m_bDrawingPreview = true;
    std::string failure;
    // bad_alloc is itself a std::exception, so its handler has to come first to be reached.
    try {
        failure = PrintPages(pages, info) ? "" : kPrintFailed;
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemoryMessage;
    } catch (const std::exception&) {
        failure = kPrintFailed;
    }
    m_bDrawingPreview = false;
    if (!failure.empty()) {
        m_prompts.ShowError(failure);
    }
    // The request is cleared as it is read, so it cannot end a later preview. The queued call runs
    // after this drawing has returned, and is dropped if the panel is destroyed first.
    if (std::exchange(m_bEndAfterDrawing, false)) {
        QMetaObject::invokeMethod(
            m_preview.data(), [this] { EndPreview(); }, Qt::QueuedConnection);
    }
}

void PrintCommands::EndPreview() {
    if (!IsPreviewing()) {
        return;
    }
    if (m_bDrawingPreview) {
        m_bEndAfterDrawing = true;
        return;
    }
    // Read while the panel is still held, so that the next preview opens with the same layout.
    m_nPreviewPages = m_preview->PagesSideBySide();
    m_host.EndPreview(*m_preview);
    // The call may come from one of the panel's own buttons, so the panel must survive until that
    // handler returns. Clearing m_preview at once makes a second EndPreview do nothing.
    m_preview->deleteLater();
    m_preview = nullptr;
    m_view.OnActivateView(true);
}

}  // namespace platform

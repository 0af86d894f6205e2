#pragma once

#include <QPointer>
#include <memory>

#include "platform/dialogs/UserPrompts.h"
#include "platform/printing/PreviewHost.h"
#include "platform/printing/PreviewPanel.h"
#include "platform/printing/PrintInfo.h"
#include "platform/printing/PrintableView.h"
#include "platform/printing/PrinterSource.h"

class QPrinter;

namespace platform {

// Print, Print Direct and Print Preview for one view.
class PrintCommands {
public:
    PrintCommands(PrintableView& view, PrinterSource& printers, PreviewHost& host,
                  UserPrompts& prompts);
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    void OnFilePrint() { Print(false); }
    // Prints on the printer in use without the dialog; false when nothing was printed.
    bool OnFilePrintDirect() { return Print(true); }
    void OnFilePrintPreview();
    void EndPreview();
    bool IsPreviewing() const { return !m_preview.isNull(); }
    PreviewPanel* Preview() const { return m_preview.data(); }
    // The pages side by side that the last preview showed; 0 before any preview.
    int PreviewPages() const { return m_nPreviewPages; }
    void SetPreviewPages(int pages) { m_nPreviewPages = pages; }

    // Shows the print dialog, except for a preview or a direct print; false when cancelled.
    bool DoPreparePrinting(PrintInfo& info);

private:
    bool Print(bool direct);
    bool PrintPages(QPrinter& printer, const PrintInfo& info);
    void DrawPreviewPages(QPrinter& pages, const PrintInfo& info);

    PrintableView& m_view;
    PrinterSource& m_printers;
    PreviewHost& m_host;
    UserPrompts& m_prompts;
    QPointer<PreviewPanel> m_preview;
    bool m_bDrawingPreview = false;   // the preview's pages are being drawn right now
    bool m_bEndAfterDrawing = false;  // the preview was ended meanwhile
    int m_nPreviewPages = 0;
};

}  // namespace platform

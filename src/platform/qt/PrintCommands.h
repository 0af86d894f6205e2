#pragma once

#include <QPointer>
#include <memory>

#include "platform/core/UserPrompts.h"
#include "platform/qt/PreviewPanel.h"
#include "platform/qt/PrintJob.h"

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
    void OnFilePrintDirect() { Print(true); }
    void OnFilePrintPreview();
    void EndPreview();
    bool IsPreviewing() const { return !m_preview.isNull(); }
    PreviewPanel* Preview() const { return m_preview.data(); }

    // Shows the print dialog, except for a preview or a direct print; false when cancelled.
    bool DoPreparePrinting(PrintInfo& info);

private:
    void Print(bool direct);
    bool PrintPages(QPrinter& printer, const PrintInfo& info);
    void DrawPreviewPages(QPrinter& pages, const PrintInfo& info);

    PrintableView& m_view;
    PrinterSource& m_printers;
    PreviewHost& m_host;
    UserPrompts& m_prompts;
    QPointer<PreviewPanel> m_preview;
    bool m_bDrawingPreview = false;   // the preview's pages are being drawn right now
    bool m_bEndAfterDrawing = false;  // the preview was ended meanwhile
};

}  // namespace platform

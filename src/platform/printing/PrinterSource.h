#pragma once

#include <memory>

#include "platform/printing/PrintInfo.h"

class QPrinter;
class QWidget;

namespace platform {

inline constexpr const char* kNoPrinterMessage =
    "No printer is installed. Install a printer, then print again.";

// Where print jobs get their printer and the user's choices, so that tests can print to a file.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // The default printer (any printer when none is the default), or null when there is none.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
    // A printer to lay out a preview on; there is one even with no printer installed.
    virtual std::unique_ptr<QPrinter> PreviewPrinter() = 0;
    // Shows the print dialog for the info's page range; false when the user cancels.
    virtual bool ShowPrintDialog(QPrinter& printer, const PrintInfo& info, QWidget* parent) = 0;
    // Lets the user choose the printer, its paper size and orientation for the rest of the run;
    // false when no printer is installed.
    virtual bool ShowPrintSetup(QWidget* parent) = 0;
};

}  // namespace platform

#include "PrintJob.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

// The system's default printer, else the first printer there is when none is the default.
std::unique_ptr<QPrinter> SystemPrinters::DefaultPrinter() {
    QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) {
        printer = QPrinterInfo::availablePrinters().first();
    }
    if (printer.isNull()) {
        return nullptr;
    }
    return std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> SystemPrinters::PreviewPrinter() {
    if (std::unique_ptr<QPrinter> printer = DefaultPrinter()) {
        return printer;
    }
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool SystemPrinters::ShowPrintDialog(QPrinter& printer, const PrintInfo& info, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(info.m_nMinPage, info.m_nMaxPage);
    dialog.setFromTo(info.m_nMinPage, info.m_nMaxPage);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform

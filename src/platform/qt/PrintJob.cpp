/*
 * Finds the printer to print or preview on and shows the print and setup dialogs. The state behind
 * it is m_choice, set by an accepted setup dialog or by SelectPrinter; while it is empty, the
 * system's default printer stands in. Printers are looked up anew on each call, so one that was
 * added or removed meanwhile is noticed.
 */
#include "PrintJob.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

// The system's default printer, else the first printer there is when none is the default.
QPrinterInfo SystemDefaultPrinter() {
    QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) {
        printer = QPrinterInfo::availablePrinters().first();
    }
    return printer;
}

std::vector<PrinterOffer> InstalledPrinters() {
    std::vector<PrinterOffer> offers;
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        offers.push_back(
            {printer.printerName(), printer.supportedPageSizes(), printer.defaultPageSize()});
    }
    return offers;
}

}  // namespace

// The chosen printer while it is still installed, else the system's default printer.
std::unique_ptr<QPrinter> SystemPrinters::DefaultPrinter() {
    if (m_choice) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(m_choice->printerName);
        // A choice whose printer is gone is passed over but not cleared, so it applies again once
        // the printer is back.
        if (!chosen.isNull()) {
            auto printer = std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
            ApplyChoice(*m_choice, *printer);
            return printer;
        }
    }
    const QPrinterInfo printer = SystemDefaultPrinter();
    if (printer.isNull()) {
        return nullptr;
    }
    return std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
}

// Unlike DefaultPrinter this never returns null, so a preview can be laid out with no printer
// installed.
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
    // The dialog works on the caller's printer, so the accepted settings are found there
    // afterwards.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform

namespace platform {

PrinterChoice SystemPrinters::CurrentChoice() const {
    if (m_choice) {
        return *m_choice;
    }
    const QPrinterInfo printer = SystemDefaultPrinter();
    return {printer.printerName(), printer.defaultPageSize(), QPageLayout::Portrait};
}

// False means only that there is no printer to set up; a cancelled dialog returns true and leaves
// the earlier choice in force.
bool SystemPrinters::ShowPrintSetup(QWidget* parent) {
    std::vector<PrinterOffer> printers = InstalledPrinters();
    if (printers.empty()) {
        return false;
    }
    PrintSetupDialog dialog(std::move(printers), CurrentChoice(), parent);
    if (dialog.exec() == QDialog::Accepted) {
        m_choice = dialog.Choice();
    }
    return true;
}

// An unknown name leaves the choice alone, while a known one replaces it whole, with the paper
// size and orientation back at their defaults.
bool SystemPrinters::SelectPrinter(const QString& name) {
    const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
    if (printer.isNull()) {
        return false;
    }
    m_choice =
        PrinterChoice{printer.printerName(), printer.defaultPageSize(), QPageLayout::Portrait};
    return true;
}

}  // namespace platform

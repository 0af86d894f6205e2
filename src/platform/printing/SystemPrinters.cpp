#include "SystemPrinters.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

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

// The printer with its default paper, upright: what printing uses where no paper was chosen.
PrinterChoice DefaultChoice(const QPrinterInfo& printer) {
    return {printer.printerName(), printer.defaultPageSize(), QPageLayout::Portrait};
}

// Qt's print dialog takes the printer's default paper in place of the paper the printer was
// given, whether or not the user opened its printer properties, where the paper is chosen. The
// paper given is put back unless the user picked another printer or confirmed the properties.
void KeepPaperUnlessChanged(const QPrintDialog& dialog, const QPageLayout& given,
                            const QString& givenPrinter, QPrinter& printer) {
    const QList<QDialog*> properties = dialog.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    const bool confirmed = std::any_of(properties.begin(), properties.end(), [](const QDialog* d) {
        return d->result() == QDialog::Accepted;
    });
    if (!confirmed && printer.printerName() == givenPrinter) {
        printer.setPageSize(given.pageSize());
        printer.setPageOrientation(given.orientation());
    }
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

// The chosen printer while it is still installed, else the system's default printer on its
// default paper: a page laid out on other paper would be rescaled by the queue.
std::unique_ptr<QPrinter> SystemPrinters::DefaultPrinter() {
    const QPrinterInfo chosen =
        m_choice ? QPrinterInfo::printerInfo(m_choice->printerName) : QPrinterInfo();
    const QPrinterInfo info = chosen.isNull() ? SystemDefaultPrinter() : chosen;
    if (info.isNull()) {
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    ApplyChoice(chosen.isNull() ? DefaultChoice(info) : *m_choice, *printer);
    return printer;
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
    const QPageLayout given = printer.pageLayout();
    const QString givenPrinter = printer.printerName();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    KeepPaperUnlessChanged(dialog, given, givenPrinter, printer);
    return true;
}

}  // namespace platform

namespace platform {

PrinterChoice SystemPrinters::CurrentChoice() const {
    if (m_choice) {
        return *m_choice;
    }
    return DefaultChoice(SystemDefaultPrinter());
}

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

bool SystemPrinters::SelectPrinter(const QString& name) {
    const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
    if (printer.isNull()) {
        return false;
    }
    m_choice = DefaultChoice(printer);
    return true;
}

}  // namespace platform

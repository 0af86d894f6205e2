/*
 * Builds a dialog for picking a printer, paper and orientation, and reads the result back from its
 * widgets. The vector of offers ties the parts together: an index in the printer box is a position
 * in that vector, and an index in the paper box is a position in that offer's page sizes, so both
 * boxes must be filled in the vector's order. Choosing another printer refills the paper box
 * through ShowPaperSizes. Choice turns the two indices back into a name and a page size, and
 * ApplyChoice carries such a choice over to a QPrinter.
 */
#include "PrintSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

void ApplyChoice(const PrinterChoice& choice, QPrinter& printer) {
    // An invalid page size leaves the printer's paper as it is; the orientation is set either way.
    if (choice.pageSize.isValid()) {
        printer.setPageSize(choice.pageSize);
    }
    printer.setPageOrientation(choice.orientation);
}

PrintSetupDialog::PrintSetupDialog(std::vector<PrinterOffer> printers, const PrinterChoice& current,
                                   QWidget* parent)
    : QDialog(parent),
      m_printers(std::move(printers)),
      m_pPrinter(new QComboBox),
      m_pPaper(new QComboBox),
      m_pPortrait(new QRadioButton(QStringLiteral("P&ortrait"))),
      m_pLandscape(new QRadioButton(QStringLiteral("L&andscape"))) {
    setWindowTitle(QStringLiteral("Print Setup"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lower = new QHBoxLayout;
    // The boxes and buttons were created without a parent; adding them to these layouts makes them
    // descendants of the dialog, which then deletes them.
    lower->addWidget(MakePaperGroup(), 1);
    lower->addWidget(MakeOrientationGroup());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePrinterGroup());
    layout->addLayout(lower);
    layout->addWidget(buttons);

    const auto chosen =
        std::find_if(m_printers.begin(), m_printers.end(),
                     [&](const PrinterOffer& p) { return p.name == current.printerName; });
    // A printer that is no longer offered falls back to the first one, and the current page size
    // is then looked up among that printer's sizes.
    const int printer = chosen != m_printers.end() ? int(chosen - m_printers.begin()) : 0;
    m_pPrinter->setCurrentIndex(printer);
    ShowPaperSizes(printer, current.pageSize);
    (current.orientation == QPageLayout::Landscape ? m_pLandscape : m_pPortrait)->setChecked(true);
    // Connected after the opening state is set, so that filling and selecting above cause no extra
    // refills. The invalid QPageSize makes a newly picked printer start on its own default paper.
    connect(m_pPrinter, &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowPaperSizes(index, QPageSize()); });
}

QWidget* PrintSetupDialog::MakePrinterGroup() {
    for (const PrinterOffer& printer : m_printers) {
        m_pPrinter->addItem(printer.name);
    }
    auto* group = new QGroupBox(QStringLiteral("Printer"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("&Name:"), m_pPrinter);
    return group;
}

QWidget* PrintSetupDialog::MakePaperGroup() {
    auto* group = new QGroupBox(QStringLiteral("Paper"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Si&ze:"), m_pPaper);
    return group;
}

QWidget* PrintSetupDialog::MakeOrientationGroup() {
    auto* group = new QGroupBox(QStringLiteral("Orientation"));
    auto* column = new QVBoxLayout(group);
    column->addWidget(m_pPortrait);
    column->addWidget(m_pLandscape);
    return group;
}

// The printer's paper sizes, the selected one (else the printer's default) shown.
void PrintSetupDialog::ShowPaperSizes(int printer, const QPageSize& selected) {
    m_pPaper->clear();
    if (printer < 0 || printer >= int(m_printers.size())) {
        return;
    }
    const PrinterOffer& offer = m_printers[std::size_t(printer)];
    int current = 0;
    for (const QPageSize& size : offer.pageSizes) {
        // Sizes are compared by their dimensions, not their names. The count before addItem is the
        // index the size is about to get: with two sizes already in the box, a match on the third
        // gives 2. Without a match the first size stays selected.
        if (size.isEquivalentTo(selected.isValid() ? selected : offer.defaultPageSize)) {
            current = m_pPaper->count();
        }
        m_pPaper->addItem(size.name());
    }
    m_pPaper->setCurrentIndex(current);
}

PrinterChoice PrintSetupDialog::Choice() const {
    PrinterChoice choice;
    const int printer = m_pPrinter->currentIndex();
    // An empty box has index -1; the result is then a choice without a printer name.
    if (printer < 0 || printer >= int(m_printers.size())) {
        return choice;
    }
    const PrinterOffer& offer = m_printers[std::size_t(printer)];
    choice.printerName = offer.name;
    const int paper = m_pPaper->currentIndex();
    // A printer that lists no paper sizes leaves the paper box at -1, and its default size is
    // used.
    choice.pageSize = paper >= 0 && paper < offer.pageSizes.size() ? offer.pageSizes[paper]
                                                                   : offer.defaultPageSize;
    choice.orientation = m_pLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return choice;
}

}  // namespace platform

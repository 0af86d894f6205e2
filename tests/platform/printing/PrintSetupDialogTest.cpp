/*
 * Checks that the print dialog opens on a given choice, follows changes made in its boxes and
 * hands the result back through Choice(). The offers and choices are built by hand, so the
 * installed printers play no part. The last test goes one step on, where ApplyChoice() carries
 * such a choice into a QPrinter.
 */
#include "platform/printing/PrintSetupDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QRadioButton>

namespace {

using platform::PrinterChoice;
using platform::PrinterOffer;

// Photo lists A4 last and defaults to A5, so a dialog that opens on Photo with A4 must have
// followed the given choice, not the default or the list order.
std::vector<PrinterOffer> TwoPrinters() {
    return {
        {"Office", {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3)}, QPageSize(QPageSize::A4)},
        {"Photo",
         {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5), QPageSize(QPageSize::A4)},
         QPageSize(QPageSize::A5)}};
}

TEST(PrintSetupDialog, ShowsTheCurrentChoiceAndHandsBackTheNewOne) {
    platform::PrintSetupDialog dialog(
        TwoPrinters(), PrinterChoice{"Photo", QPageSize(QPageSize::A4), QPageLayout::Landscape});
    EXPECT_EQ(dialog.PrinterBox().currentText(), "Photo");
    EXPECT_EQ(dialog.PaperBox().count(), 3);
    EXPECT_EQ(dialog.PaperBox().currentText(), QPageSize(QPageSize::A4).name());
    EXPECT_TRUE(dialog.LandscapeButton().isChecked());

    // Another printer offers its own paper sizes, its default one first.
    dialog.PrinterBox().setCurrentIndex(0);
    EXPECT_EQ(dialog.PaperBox().count(), 2);
    EXPECT_EQ(dialog.PaperBox().currentText(), QPageSize(QPageSize::A4).name());
    dialog.PaperBox().setCurrentIndex(1);
    // Row 1 is A3, since Office has its default A4 in row 0. Landscape was not touched, so it must
    // survive the change of printer.
    const PrinterChoice choice = dialog.Choice();
    EXPECT_EQ(choice.printerName, "Office");
    EXPECT_TRUE(choice.pageSize.isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(choice.orientation, QPageLayout::Landscape);
}

TEST(PrintSetupDialog, AnUnknownPrinterShowsTheFirstWithItsDefaultPaper) {
    // A default QPageSize is invalid, and {} is Portrait, the enum's zero value.
    platform::PrintSetupDialog dialog(TwoPrinters(), PrinterChoice{"Gone", QPageSize(), {}});
    const PrinterChoice choice = dialog.Choice();
    EXPECT_EQ(choice.printerName, "Office");
    EXPECT_TRUE(choice.pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_EQ(choice.orientation, QPageLayout::Portrait);
}

TEST(PrintSetupDialog, TheChoiceSetsThePrintersPaperAndOrientation) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    platform::ApplyChoice({"Office", QPageSize(QPageSize::A3), QPageLayout::Landscape}, printer);
    EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace

/*
 * Drives the print setup dialog through its own controls, without showing it, and reads the
 * outcome from Choice(). The printers are invented and handed to the constructor, so the expected
 * names and paper sizes don't depend on the machine. A last test passes a choice to ApplyChoice
 * and checks the page layout that the QPrinter then reports.
 */
#include "platform/printing/PrintSetupDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QRadioButton>

#include "support/QtChildren.h"

namespace {

using platform::PrinterChoice;
using platform::PrinterOffer;
using platform::PrintSetupDialog;

// The dialog's controls, found by their labels as the user finds them.
QComboBox& PrinterBox(const PrintSetupDialog& dialog) {
    return LabelledControl<QComboBox>(dialog, QStringLiteral("&Name:"));
}
QComboBox& PaperBox(const PrintSetupDialog& dialog) {
    return LabelledControl<QComboBox>(dialog, QStringLiteral("Si&ze:"));
}
QRadioButton& LandscapeButton(const PrintSetupDialog& dialog) {
    return ChildWithText<QRadioButton>(dialog, QStringLiteral("L&andscape"));
}

// The two offers differ on purpose: Office has two sizes, Photo three, and Photo's default, A5, is
// the second in its list. A4 is in both.
std::vector<PrinterOffer> TwoPrinters() {
    return {
        {"Office", {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3)}, QPageSize(QPageSize::A4)},
        {"Photo",
         {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5), QPageSize(QPageSize::A4)},
         QPageSize(QPageSize::A5)}};
}

TEST(PrintSetupDialog, ShowsTheCurrentChoiceAndHandsBackTheNewOne) {
    // A4 is neither Photo's first size nor its default, so seeing it selected shows that the paper
    // came from the choice passed in.
    platform::PrintSetupDialog dialog(
        TwoPrinters(), PrinterChoice{"Photo", QPageSize(QPageSize::A4), QPageLayout::Landscape});
    EXPECT_EQ(PrinterBox(dialog).currentText(), "Photo");
    EXPECT_EQ(PaperBox(dialog).count(), 3);
    EXPECT_EQ(PaperBox(dialog).currentText(), QPageSize(QPageSize::A4).name());
    EXPECT_TRUE(LandscapeButton(dialog).isChecked());

    // Another printer offers its own paper sizes, its default one first.
    PrinterBox(dialog).setCurrentIndex(0);
    EXPECT_EQ(PaperBox(dialog).count(), 2);
    EXPECT_EQ(PaperBox(dialog).currentText(), QPageSize(QPageSize::A4).name());
    PaperBox(dialog).setCurrentIndex(1);
    const PrinterChoice choice = dialog.Choice();
    EXPECT_EQ(choice.printerName, "Office");
    EXPECT_TRUE(choice.pageSize.isEquivalentTo(QPageSize(QPageSize::A3)));
    // Nothing touched the orientation after construction, so Landscape must survive the change of
    // printer.
    EXPECT_EQ(choice.orientation, QPageLayout::Landscape);
}

TEST(PrintSetupDialog, AnUnknownPrinterShowsTheFirstWithItsDefaultPaper) {
    // "Gone" matches no offer, QPageSize() is an invalid size, and the empty braces give Portrait,
    // the enumerator with value zero.
    platform::PrintSetupDialog dialog(TwoPrinters(), PrinterChoice{"Gone", QPageSize(), {}});
    const PrinterChoice choice = dialog.Choice();
    EXPECT_EQ(choice.printerName, "Office");
    EXPECT_TRUE(choice.pageSize.isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_EQ(choice.orientation, QPageLayout::Portrait);
}

TEST(PrintSetupDialog, TheChoiceSetsThePrintersPaperAndOrientation) {
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no installed printer, so A3 isn't refused for want of a device that has it.
    printer.setOutputFormat(QPrinter::PdfFormat);
    platform::ApplyChoice({"Office", QPageSize(QPageSize::A3), QPageLayout::Landscape}, printer);
    EXPECT_TRUE(printer.pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace

/*
 * Checks PrintOn(), which puts a named printer in force for the length of one callback and then
 * brings the earlier choice back, and which runs nothing when that printer isn't installed.
 * OneInstalledPrinter accepts Office but not Gone; its choice member is what the tests set
 * beforehand and read during and after the print. SystemPrinters is asked too, with a name that no
 * installed printer should have.
 */
#include "platform/printing/PrinterSelection.h"
#include "platform/printing/SystemPrinters.h"

#include <gtest/gtest.h>

#include "support/OneInstalledPrinter.h"

namespace {

using platform::PrinterChoice;
using testsupport::OneInstalledPrinter;

// The printer in force while printing, as the print saw it.
std::optional<QString> PrinterDuringPrint(OneInstalledPrinter& selection, const QString& name) {
    // Empty means that the callback never ran; a print without a choice is noted as text instead.
    std::optional<QString> seen;
    const bool ran = selection.PrintOn(name, [&] {
        seen = selection.choice ? selection.choice->printerName : QString("system default");
    });
    EXPECT_EQ(ran, seen.has_value());
    return seen;
}

TEST(PrinterSelection, ThePrinterNamedServesThatPrintAloneAndTheChoiceBeforeComesBack) {
    // Both earlier states are tried: with no choice in force, it must be empty again afterwards,
    // not left at Office.
    const std::optional<PrinterChoice> before[] = {
        std::nullopt, PrinterChoice{"Photo", QPageSize(QPageSize::A5), QPageLayout::Landscape}};
    for (const std::optional<PrinterChoice>& inForce : before) {
        OneInstalledPrinter selection;
        selection.choice = inForce;
        EXPECT_EQ(PrinterDuringPrint(selection, "Office"), "Office");
        ASSERT_EQ(selection.choice.has_value(), inForce.has_value());
        if (inForce) {
            EXPECT_EQ(selection.choice->printerName, "Photo");
            EXPECT_TRUE(selection.choice->pageSize.isEquivalentTo(QPageSize(QPageSize::A5)));
            EXPECT_EQ(selection.choice->orientation, QPageLayout::Landscape);
        }
    }
}

TEST(PrinterSelection, APrinterNotInstalledPrintsNothingAndChangesNothing) {
    OneInstalledPrinter selection;
    selection.choice = PrinterChoice{"Photo", QPageSize(QPageSize::A5), QPageLayout::Landscape};
    EXPECT_EQ(PrinterDuringPrint(selection, "Gone"), std::nullopt);
    ASSERT_TRUE(selection.choice);
    EXPECT_EQ(selection.choice->printerName, "Photo");

    platform::SystemPrinters system;
    bool printed = false;
    EXPECT_FALSE(system.PrintOn("No printer of this name", [&] { printed = true; }));
    EXPECT_FALSE(printed);
}

}  // namespace

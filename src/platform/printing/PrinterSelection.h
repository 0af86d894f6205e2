#pragma once

#include <QString>
#include <optional>

#include "platform/printing/PrintSetupDialog.h"

namespace platform {

// The printer choice in force, which a print on a printer named for it changes for that print.
class PrinterSelection {
public:
    virtual ~PrinterSelection() = default;
    // Chooses the installed printer of that name with its default paper; false when there is
    // no such printer, and the choice stays as it was.
    virtual bool SelectPrinter(const QString& name) = 0;
    // The choice in force, to be put back after a print on a printer chosen for it alone.
    virtual std::optional<PrinterChoice> SavedChoice() const = 0;
    virtual void RestoreChoice(std::optional<PrinterChoice> choice) = 0;
};

}  // namespace platform

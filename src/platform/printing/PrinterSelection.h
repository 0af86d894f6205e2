#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/printing/PrintSetupDialog.h"

namespace platform {

// The printer choice in force, which a print on a printer named for it changes for that print.
class PrinterSelection {
public:
    virtual ~PrinterSelection() = default;
    // Runs print with the installed printer of that name chosen, with its default paper, and
    // then puts back the choice in force before. False, print not run, when no printer of that
    // name is installed.
    bool PrintOn(const QString& name, const std::function<void()>& print);

protected:
    // Chooses the installed printer of that name; false, the choice unchanged, when there is none.
    virtual bool SelectPrinter(const QString& name) = 0;
    virtual std::optional<PrinterChoice> ChoiceInForce() const = 0;
    virtual void PutBackChoice(std::optional<PrinterChoice> choice) = 0;
};

}  // namespace platform

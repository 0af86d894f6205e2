/*
 * Runs a print with another printer chosen for its duration: the choice must be saved before
 * SelectPrinter replaces it.
 */
#include "platform/printing/PrinterSelection.h"

#include <utility>

namespace platform {

bool PrinterSelection::PrintOn(const QString& name, const std::function<void()>& print) {
    std::optional<PrinterChoice> inForce = ChoiceInForce();
    if (!SelectPrinter(name)) {
        return false;
    }
    print();
    PutBackChoice(std::move(inForce));
    return true;
}

}  // namespace platform

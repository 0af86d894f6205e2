#pragma once

#include <optional>
#include <string>

#include "platform/printing/PrinterSelection.h"

namespace testsupport {

// A printer selection where only "Office" is installed; it notes the last printer asked for.
class OneInstalledPrinter : public platform::PrinterSelection {
public:
    std::optional<platform::PrinterChoice> choice;
    std::string selected;

private:
    bool SelectPrinter(const QString& name) override {
        selected = name.toStdString();
        if (name != "Office") {
            return false;
        }
        choice = platform::PrinterChoice{name, QPageSize(QPageSize::A4), QPageLayout::Portrait};
        return true;
    }
    std::optional<platform::PrinterChoice> ChoiceInForce() const override { return choice; }
    void PutBackChoice(std::optional<platform::PrinterChoice> saved) override { choice = saved; }
};

}  // namespace testsupport

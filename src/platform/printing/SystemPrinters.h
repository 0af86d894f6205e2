#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/printing/PrintInfo.h"
#include "platform/printing/PrintSetupDialog.h"
#include "platform/printing/PrinterSelection.h"
#include "platform/printing/PrinterSource.h"

class QPrinter;
class QWidget;

namespace platform {

// The printers the system offers, and Qt's print dialog. The printer chosen in Print Setup, or
// by name, stands for the default printer until the program ends.
class SystemPrinters final : public PrinterSource, public PrinterSelection {
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override;
    std::unique_ptr<QPrinter> PreviewPrinter() override;
    bool ShowPrintDialog(QPrinter& printer, const PrintInfo& info, QWidget* parent) override;
    bool ShowPrintSetup(QWidget* parent) override;

private:
    bool SelectPrinter(const QString& name) override;
    std::optional<PrinterChoice> ChoiceInForce() const override { return m_choice; }
    void PutBackChoice(std::optional<PrinterChoice> choice) override {
        m_choice = std::move(choice);
    }
    PrinterChoice CurrentChoice() const;

    std::optional<PrinterChoice> m_choice;
};

}  // namespace platform

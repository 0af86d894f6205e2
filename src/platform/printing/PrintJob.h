#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/printing/PrintSetupDialog.h"

class QPrinter;
class QWidget;

namespace platform {

class DrawSurface;

inline constexpr const char* kNoPrinterMessage =
    "No printer is installed. Install a printer, then print again.";

// What a print job knows while it is prepared: its page range and how it will be shown.
struct PrintInfo {
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }

    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    int m_nNumPreviewPages = 1;  // pages the preview shows side by side
    bool m_bPreview = false;
    bool m_bDirect = false;  // printed on the default printer without the print dialog
    QPrinter* m_pPrinter = nullptr;
};

// Where print jobs get their printer and the user's choices, so that tests can print to a file.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // The default printer (any printer when none is the default), or null when there is none.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
    // A printer to lay out a preview on; there is one even with no printer installed.
    virtual std::unique_ptr<QPrinter> PreviewPrinter() = 0;
    // Shows the print dialog for the info's page range; false when the user cancels.
    virtual bool ShowPrintDialog(QPrinter& printer, const PrintInfo& info, QWidget* parent) = 0;
    // Lets the user choose the printer, its paper size and orientation for the rest of the run;
    // false when no printer is installed.
    virtual bool ShowPrintSetup(QWidget* parent) = 0;
};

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

// The printers the system offers, and Qt's print dialog. The printer chosen in Print Setup, or
// by name, stands for the default printer until the program ends.
class SystemPrinters final : public PrinterSource, public PrinterSelection {
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override;
    std::unique_ptr<QPrinter> PreviewPrinter() override;
    bool ShowPrintDialog(QPrinter& printer, const PrintInfo& info, QWidget* parent) override;
    bool ShowPrintSetup(QWidget* parent) override;

    bool SelectPrinter(const QString& name) override;
    std::optional<PrinterChoice> SavedChoice() const override { return m_choice; }
    void RestoreChoice(std::optional<PrinterChoice> choice) override {
        m_choice = std::move(choice);
    }

private:
    PrinterChoice CurrentChoice() const;

    std::optional<PrinterChoice> m_choice;
};

// What printing asks of the view it prints.
class PrintableView {
public:
    // Sets up the job; returns false to print nothing (a cancelled dialog).
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    // Draws the page, as the view draws itself on the screen.
    virtual void OnPrint(DrawSurface& page) = 0;
    // The view loses or regains the frame to the preview.
    virtual void OnActivateView(bool activate) = 0;
    virtual QWidget* PrintParent() = 0;

protected:
    ~PrintableView() = default;
};

// Shows a preview panel in place of the main window's content while a preview lasts.
class PreviewHost {
public:
    virtual void ShowPreview(QWidget& panel) = 0;
    virtual void EndPreview(QWidget& panel) = 0;

protected:
    ~PreviewHost() = default;
};

}  // namespace platform

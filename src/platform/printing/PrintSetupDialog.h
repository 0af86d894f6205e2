#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

class QComboBox;
class QPrinter;
class QRadioButton;

namespace platform {

// A printer Print Setup offers, with the paper sizes it takes.
struct PrinterOffer {
    QString name;
    QList<QPageSize> pageSizes;
    QPageSize defaultPageSize;
};

// The printer, paper size and orientation chosen in Print Setup.
struct PrinterChoice {
    QString printerName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Gives the printer the choice's paper size and orientation.
void ApplyChoice(const PrinterChoice& choice, QPrinter& printer);

// Print Setup: the printer among the installed ones, its paper size and the orientation.
class PrintSetupDialog final : public QDialog {
    Q_OBJECT

public:
    // The offers must not be empty; the current choice is shown first.
    PrintSetupDialog(std::vector<PrinterOffer> printers, const PrinterChoice& current,
                     QWidget* parent = nullptr);

    PrinterChoice Choice() const;

private:
    QWidget* MakePrinterGroup();
    QWidget* MakePaperGroup();
    QWidget* MakeOrientationGroup();
    void ShowPaperSizes(int printer, const QPageSize& selected);

    std::vector<PrinterOffer> m_printers;
    QComboBox* m_pPrinter;
    QComboBox* m_pPaper;
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
};

}  // namespace platform

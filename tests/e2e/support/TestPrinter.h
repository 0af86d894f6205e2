#pragma once

#include <QImage>
#include <QProcessEnvironment>
#include <QSizeF>
#include <QString>

namespace e2e {

// A PDF printer of the scenario's own (scripts/test-printer.sh): a CUPS scheduler with one
// cups-pdf queue, the default printer of the programs that print with its environment.
class TestPrinter {
public:
    // Starts it with the scheduler and tools found on the environment's PATH.
    explicit TestPrinter(const QString& folder, const QProcessEnvironment& environment =
                                                    QProcessEnvironment::systemEnvironment());
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;
    ~TestPrinter();

    // Empty once the printer is ready; otherwise why it is not.
    const QString& Failure() const { return m_failure; }
    void AddTo(QProcessEnvironment& environment) const;
    QString Queue() const { return m_settings.value(QStringLiteral("PRINTER")); }
    // Makes the paper the queue's default: a page size of its PPD (A5, Letter...) or
    // Custom.WxH in points. False when the queue refused it.
    bool SetDefaultPaper(const QString& paper) const;
    // Waits until every job has ended; gives the PDF files printed so far.
    QStringList WaitForPrintedFiles() const;

private:
    QString m_folder;
    QString m_failure;
    QProcessEnvironment m_settings;
};

struct PrintedPage {
    int pages = 0;
    QSizeF points;     // the first page's paper
    QImage firstPage;  // at the resolution asked for
};

// The page count of a PDF file and its first page as pdftoppm draws it, in pixels an inch.
PrintedPage ReadPdf(const QString& path, const QString& workFolder, int resolution = 100);

}  // namespace e2e

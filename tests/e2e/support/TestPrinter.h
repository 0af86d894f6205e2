#pragma once

#include <QImage>
#include <QProcessEnvironment>
#include <QString>

namespace e2e {

// A PDF printer of the scenario's own (scripts/test-printer.sh): a CUPS scheduler with one
// cups-pdf queue, the default printer of the programs that print with its environment.
class TestPrinter {
public:
    explicit TestPrinter(const QString& folder);
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;
    ~TestPrinter();

    // Empty once the printer is ready; otherwise why it is not.
    const QString& Failure() const { return m_failure; }
    void AddTo(QProcessEnvironment& environment) const;
    // Waits until every job has ended; gives the PDF files printed so far.
    QStringList WaitForPrintedFiles() const;

private:
    QString m_folder;
    QString m_failure;
    QProcessEnvironment m_settings;
};

struct PrintedPage {
    int pages = 0;
    QImage firstPage;  // at 100 pixels an inch
};

// The page count of a PDF file and its first page as pdftoppm draws it.
PrintedPage ReadPdf(const QString& path, const QString& workFolder);

}  // namespace e2e

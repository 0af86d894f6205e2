/*
 * Runs a script that starts, configures and stops a print queue for one scenario, and reads the
 * printed PDF files with command-line tools. The constructor keeps the NAME=value lines the script
 * prints; AddTo() gives them to the programs that are to print there, and WaitForPrintedFiles()
 * needs them to ask the same scheduler about its jobs. The folder links the calls: the script gets
 * it each time, and the PDF files are collected from its pdf subfolder.
 */
#include "TestPrinter.h"

#include <QDir>
#include <QRegularExpression>

#include "Tools.h"

namespace e2e {
namespace {

const QString kScript = QStringLiteral(TESSARON_SOURCE_DIR "/scripts/test-printer.sh");
// The script waits up to a minute for the scheduler of a loaded machine.
constexpr std::chrono::seconds kStartPatience{90};

// Why the script did not start the printer, also where it said nothing.
QString StartFailure(const ToolResult& started) {
    const QString said = QString::fromLocal8Bit(started.err).trimmed();
    // This also covers a script that could not be launched at all; the text then is the launch
    // error instead of the script's own words.
    if (!started.finished) {
        return QStringLiteral("the test printer did not start within %1 s: %2")
            .arg(kStartPatience.count())
            .arg(said);
    }
    return said.isEmpty()
               ? QStringLiteral("the test printer did not start (status %1)").arg(started.exitCode)
               : said;
}

}  // namespace

TestPrinter::TestPrinter(const QString& folder, const QProcessEnvironment& environment)
    : m_folder(folder) {
    const ToolResult started =
        RunTool(kScript, {QStringLiteral("start"), folder}, environment, {}, kStartPatience);
    if (!started.Ok()) {
        m_failure = StartFailure(started);
        return;
    }
    for (const QString& line : QString::fromLocal8Bit(started.out).split(QLatin1Char('\n'))) {
        // The first equals sign splits the line, so a value may contain more of them: A=b=c stores
        // b=c under A. Lines with no sign, or with nothing before it, are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0) {
            m_settings.insert(line.left(equals), line.mid(equals + 1));
        }
    }
}

TestPrinter::~TestPrinter() {
    // Runs after a failed start too, so that whatever the script did bring up is told to stop.
    RunTool(kScript, {QStringLiteral("stop"), m_folder}, QProcessEnvironment::systemEnvironment());
}

void TestPrinter::AddTo(QProcessEnvironment& environment) const {
    environment.insert(m_settings);
}

bool TestPrinter::SetDefaultPaper(const QString& paper) const {
    return RunTool(kScript, {QStringLiteral("paper"), m_folder, paper},
                   QProcessEnvironment::systemEnvironment())
        .Ok();
}

QStringList TestPrinter::WaitForPrintedFiles() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    AddTo(environment);
    const QDir output(m_folder + QStringLiteral("/pdf"));
    QStringList files;
    // An idle queue looks the same before a job arrives as after it has ended, so at least one PDF
    // file is required as well. Ok() keeps a failed lpstat, which may print nothing, from passing
    // for an idle queue. When the time runs out, the last listing is what the caller gets.
    Eventually([&] {
        const ToolResult jobs =
            RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}, environment);
        files = output.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        return jobs.Ok() && jobs.out.trimmed().isEmpty() && !files.isEmpty();
    });
    // entryList() gives bare file names; callers need paths they can open.
    for (QString& file : files) {
        file = output.filePath(file);
    }
    return files;
}

PrintedPage ReadPdf(const QString& path, const QString& workFolder, int resolution) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    PrintedPage page;
    const ToolResult info = RunTool(QStringLiteral("pdfinfo"), {path}, environment);
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    // Without a matching line the capture is empty and converts to 0, so a failed pdfinfo shows as
    // 0 pages and a paper of 0 by 0.
    page.pages = pages.match(QString::fromUtf8(info.out)).captured(1).toInt();
    const QRegularExpression paper(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch size = paper.match(QString::fromUtf8(info.out));
    page.points = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    const QString raster = workFolder + QStringLiteral("/page");
    // Only page one is drawn. Smoothing is off for text and shapes, so edges get no blended
    // colours and pixels can be compared exactly. With -singlefile the output is plainly page.png,
    // without a page number in its name. A width of 612 points at 100 pixels an inch gives 612 /
    // 72 * 100 = 850 pixels.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
             QStringLiteral("-singlefile"), QStringLiteral("-png"), path, raster},
            environment);
    // A raster that cannot be read leaves a null image here.
    page.firstPage = QImage(raster + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    return page;
}

}  // namespace e2e

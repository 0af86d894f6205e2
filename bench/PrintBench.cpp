// The program's memory while it prints: the main window shows a fresh render of the 2000 x 2000
// whole set, then prints it on one A4 page without the dialog (Print Direct) into a PDF file at
// 1200 dots an inch, as a print queue receives it. The resident memory after the render stands
// against the peak while printing (/proc/self/status; the peak is reset before each print).
// It runs on the X server of DISPLAY, or on Qt's offscreen platform without one.
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "FrameRig.h"
#include "app/TessaronApp.h"

namespace {

// Prints every page into one PDF file, as a print queue receives it.
class PdfFilePrinters final : public platform::PrinterSource {
public:
    explicit PdfFilePrinters(QString file) : m_file(std::move(file)) {}

    std::unique_ptr<QPrinter> DefaultPrinter() override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        return printer;
    }
    std::unique_ptr<QPrinter> PreviewPrinter() override { return DefaultPrinter(); }
    bool ShowPrintDialog(QPrinter&, const platform::PrintInfo&, QWidget*) override { return true; }
    bool ShowPrintSetup(QWidget*) override { return false; }

private:
    QString m_file;
};

// A figure of /proc/self/status ("VmRSS", "VmHWM"), given there in kibibytes, in megabytes.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) * 1024.0 / 1e6;
        }
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

// From now on the peak counts from the resident memory of now.
void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    if (!clear.flush()) {
        throw std::runtime_error("cannot reset the peak resident memory");
    }
}

struct Memory {
    double rendered = 0.0;  // resident after the first render, before any print grew the heap
    double peak = 0.0;      // the highest peak while printing
};

// Renders the image afresh, then prints it, timing the print and noting the memory in MB.
void RenderAndPrint(benchmark::State& state, outputbench::FrameRig& rig, const QString& file,
                    Memory& memory) {
    rig.Render();
    QCoreApplication::processEvents();
    const double rendered = StatusMegabytes("VmRSS");
    if (memory.rendered == 0.0) {
        memory.rendered = rendered;
    }
    ResetPeak();
    QFile::remove(file);
    const auto start = std::chrono::steady_clock::now();
    if (!rig.Frame().View().Printing().OnFilePrintDirect() || QFileInfo(file).size() == 0) {
        state.SkipWithError("nothing was printed");
        return;
    }
    state.SetIterationTime(outputbench::MillisecondsSince(start) / 1000.0);
    const double peak = StatusMegabytes("VmHWM");
    memory.peak = std::max(memory.peak, peak);
    state.counters["rendered_mb"] = rendered;
    state.counters["peak_mb"] = peak;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CTessaronApp app(argc, argv);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    outputbench::FrameRig rig(0, std::make_unique<PdfFilePrinters>(file));
    Memory memory;
    benchmark::RegisterBenchmark("PrintPeak",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         RenderAndPrint(state, rig, file, memory);
                                     }
                                 })
        ->Iterations(1)
        ->Repetitions(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "\nprint, %d x %d: %.1f MB after the render, %.1f MB at the peak while printing "
        "(+%.1f MB)\n",
        outputbench::kSide, outputbench::kSide, memory.rendered, memory.peak,
        memory.peak - memory.rendered);
    std::printf("summary: print side=%d rendered_mb=%.1f peak_mb=%.1f extra_mb=%.1f\n",
                outputbench::kSide, memory.rendered, memory.peak, memory.peak - memory.rendered);
    benchmark::Shutdown();
    return 0;
}

// The whole way to the screen: the program's main window paints its view of the 2000 x 2000
// whole set through the real renderer, from the paint's start until the X server has shown the
// last column, on one thread and on all threads, beside the engine's time for the same image.
// It runs on the X server of DISPLAY, or on Qt's offscreen platform without one.
#include <QGuiApplication>
#include <memory>
#include <thread>

#include "FrameRig.h"
#include "app/TessaronApp.h"
#include "platform/printing/SystemPrinters.h"

namespace {

// One window at a time, kept from one run to the next.
std::unique_ptr<outputbench::FrameRig> g_rig;

outputbench::FrameRig& RigFor(int threads) {
    if (!g_rig || g_rig->Threads() != threads) {
        g_rig.reset();
        g_rig = std::make_unique<outputbench::FrameRig>(
            threads, std::make_unique<platform::SystemPrinters>());
    }
    return *g_rig;
}

std::string Name(const char* what, int threads) {
    return std::string(what) + "/threads:" + std::to_string(threads);
}

void PrintSummary(const bench::FiguresReporter& reporter, int threads) {
    const bench::Figures screen = reporter.Of(Name("Screen", threads));
    std::printf(
        "screen, %2d threads: best %.1f ms, median %.1f ms; compute %.1f ms; "
        "%.2fx compute\n",
        threads, screen.best, screen.median, screen.computeMedian,
        screen.median / screen.computeMedian);
    std::printf("summary: screen threads=%d best_ms=%.1f median_ms=%.1f compute_ms=%.1f\n", threads,
                screen.best, screen.median, screen.computeMedian);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CTessaronApp app(argc, argv);
    const int all = ColumnEngine(0).ThreadCount();
    const std::vector<int> counts = all > 1 ? std::vector<int>{1, all} : std::vector<int>{1};
    for (const int threads : counts) {
        outputbench::Register(Name("Screen", threads), [threads] {
            outputbench::FrameRig& rig = RigFor(threads);
            const double compute = outputbench::ComputeMilliseconds(rig.Engine());
            return outputbench::Timing{rig.Render(), compute};
        });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    bench::FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_rig.reset();
    std::printf("\n");
    for (const int threads : counts) {
        PrintSummary(reporter, threads);
    }
    benchmark::Shutdown();
    return 0;
}

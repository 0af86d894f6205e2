// The whole way to the screen: the program's main window paints its view of the 2000 x 2000
// whole set through the real renderer, from the paint's start until the X server has shown the
// last column, on one thread and on all threads, beside the engine's time for the same image.
// It runs on the X server of DISPLAY, or on Qt's offscreen platform without one.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "OutputBench.h"
#include "app/AppStrings.h"
#include "app/MainFrame.h"
#include "app/TessaronApp.h"
#include "platform/core/Profile.h"
#include "platform/qt/CreateEscapeKeySource.h"
#include "platform/qt/QtUserPrompts.h"

namespace {

using outputbench::kSide;

// Waits until the X server has carried out every request sent so far, the image uploads too.
// The offscreen platform answers for X11 too, but with no connection.
void SyncWithDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

// The program's main window over a document of the whole set at 2000 x 2000, its view's client
// area as large as the image.
class ScreenRig {
public:
    explicit ScreenRig(int threads) : m_engine(threads) {
        m_document.SetResolution(kSide);
        m_keys->SetMainWindow(&m_frame);
        m_document.SendInitialUpdate();
        m_frame.show();
        if (!QTest::qWaitForWindowExposed(&m_frame)) {
            throw std::runtime_error("the window did not appear");
        }
        const QSize client = m_frame.View().viewport()->size();
        m_frame.resize(m_frame.size() + QSize(kSide, kSide) - client);
        QTest::qWait(50);
        Render();  // warms up the engine's buffers and the window's surfaces
    }

    int Threads() const { return m_engine.ThreadCount(); }
    ColumnEngine& Engine() { return m_engine; }

    // Drops the cached image as a zoom does, then times the paint that renders it anew.
    double Render() {
        QCoreApplication::processEvents();
        SyncWithDisplay();
        m_document.UpdateAllViews(nullptr);
        const auto start = std::chrono::steady_clock::now();
        m_frame.View().RedrawWindow();
        SyncWithDisplay();
        return outputbench::MillisecondsSince(start);
    }

private:
    ColumnEngine m_engine;
    platform::MemoryProfile m_profile;
    platform::DocTemplate m_docTemplate{appstrings::kDocTemplate};
    CTessaronDoc m_document{m_profile};
    std::unique_ptr<platform::QtEscapeKeySource> m_keys = platform::CreateEscapeKeySource();
    platform::SystemPrinters m_printers;
    platform::QtUserPrompts m_prompts;
    platform::NoLockKeySource m_lockKeys;
    CMainFrame m_frame{
        m_document, FrameServices{*m_keys, m_engine, m_printers, m_prompts,
                                  [](QWidget*) { return std::optional<std::string>(); }, m_lockKeys,
                                  m_profile, m_docTemplate}};
};

// One window at a time, kept from one run to the next.
std::unique_ptr<ScreenRig> g_rig;

ScreenRig& RigFor(int threads) {
    if (!g_rig || g_rig->Threads() != threads) {
        g_rig.reset();
        g_rig = std::make_unique<ScreenRig>(threads);
    }
    return *g_rig;
}

std::string Name(const char* what, int threads) {
    return std::string(what) + "/threads:" + std::to_string(threads);
}

void PrintSummary(const outputbench::FiguresReporter& reporter, int threads) {
    const outputbench::Figures screen = reporter.Of(Name("Screen", threads));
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
            ScreenRig& rig = RigFor(threads);
            const double compute = outputbench::ComputeMilliseconds(rig.Engine());
            return outputbench::Timing{rig.Render(), compute};
        });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    outputbench::FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_rig.reset();
    std::printf("\n");
    for (const int threads : counts) {
        PrintSummary(reporter, threads);
    }
    benchmark::Shutdown();
    return 0;
}

// The whole way to the file: tessaron-render run as its own process on a 2000 x 2000 document of
// the whole set, writing PPM and PNG, on one thread and on all threads, beside the engine's time
// for the same image and the time to write that image to a PPM file alone.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "WholeSetDocument.h"
#include "platform/export/ImageExport.h"

// Programs declare environ themselves under POSIX; handing it to posix_spawn gives the renderer
// this process's environment.
extern char** environ;

namespace {

using outputbench::Workspace;

// Runs tessaron-render and waits for it: the time of the whole process in milliseconds.
double RunRenderer(const Workspace& workspace, int threads, const char* outputName) {
    // argv holds only pointers into these strings, so they are named locals that outlive the spawn
    // call.
    const std::string document = workspace.Document();
    const std::string output = workspace.File(outputName);
    const std::string count = std::to_string(threads);
    const char* argv[] = {TESSARON_RENDER, document.c_str(), output.c_str(),
                          "--threads",     count.c_str(),    nullptr};
    // The clock starts before the spawn, so process start-up and exit count along with the
    // rendering and writing.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, zero on success, and takes the path as given,
    // without searching PATH.
    if (posix_spawn(&pid, TESSARON_RENDER, nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
        throw std::runtime_error("cannot start tessaron-render");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = outputbench::MillisecondsSince(start);
    // The exit code means something only after a normal exit, so death by a signal is tested first
    // and fails the run too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("tessaron-render failed");
    }
    return ms;
}

// Registration and the later look-up in the reporter both build the name here, so the two must
// agree: Name("Cli", 8) gives "Cli/threads:8".
std::string Name(const char* what, int threads) {
    return std::string(what) + "/threads:" + std::to_string(threads);
}

}  // namespace

int main(int argc, char** argv) {
    const Workspace workspace;
    const int all = ColumnEngine(0).ThreadCount();
    // With a single thread the list has one entry, as {1, 1} would register each name twice.
    const std::vector<int> counts = all > 1 ? std::vector<int>{1, all} : std::vector<int>{1};
    for (const int threads : counts) {
        auto engine = std::make_shared<ColumnEngine>(threads);
        // The lambda runs long after this loop has ended: it shares ownership of the engine, while
        // workspace lives in main until the benchmarks are done.
        outputbench::Register(Name("Cli", threads), [&workspace, engine, threads] {
            const double compute = outputbench::ComputeMilliseconds(*engine);
            return outputbench::Timing{RunRenderer(workspace, threads, "out.ppm"), compute};
        });
        outputbench::Register(Name("CliPng", threads), [&workspace, engine, threads] {
            const double compute = outputbench::ComputeMilliseconds(*engine);
            return outputbench::Timing{RunRenderer(workspace, threads, "out.png"), compute};
        });
    }
    // Made once, outside the timed part, and captured by reference, so it has to outlive the run
    // below.
    const platform::Bitmap image = outputbench::WholeSetImage();
    outputbench::Register("WritePpm", [&workspace, &image] {
        const auto start = std::chrono::steady_clock::now();
        // A non-empty result counts as failure.
        if (!WriteImage(image, workspace.File("written.ppm"), "ppm").empty()) {
            throw std::runtime_error("cannot write the image");
        }
        return outputbench::Timing{outputbench::MillisecondsSince(start), 0.0};
    });
    // Initialize removes the library's own flags from argv; whatever is left is reported as
    // unrecognized and ends the program before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bench::Figures write = reporter.Of("WritePpm");
    std::printf("\n");
    for (const int threads : counts) {
        const bench::Figures cli = reporter.Of(Name("Cli", threads));
        // The last figure is the whole process against its parts: a median of 45 ms with compute
        // 20 and write 10 prints 1.50x.
        std::printf(
            "tessaron-render, %2d threads: best %.1f ms, median %.1f ms; compute %.1f ms "
            "+ write %.1f ms; %.2fx (compute + write)\n",
            threads, cli.best, cli.median, cli.computeMedian, write.median,
            cli.median / (cli.computeMedian + write.median));
    }
    for (const int threads : counts) {
        const bench::Figures cli = reporter.Of(Name("Cli", threads));
        std::printf(
            "summary: cli threads=%d best_ms=%.1f median_ms=%.1f compute_ms=%.1f "
            "write_ms=%.1f\n",
            threads, cli.best, cli.median, cli.computeMedian, write.median);
    }
    for (const int threads : counts) {
        const bench::Figures png = reporter.Of(Name("CliPng", threads));
        std::printf("summary: cli format=png threads=%d best_ms=%.1f median_ms=%.1f\n", threads,
                    png.best, png.median);
    }
    benchmark::Shutdown();
    return 0;
}

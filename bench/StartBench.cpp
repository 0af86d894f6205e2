// From start to the first full image: the program started on a 2000 x 2000 document of the
// whole set, on one thread and on all threads, until its first render has ended with the image
// on the screen; then on all threads in a window that shows the whole image. It needs an X
// server (DISPLAY) with a screen larger than the image. The image is checked where the window shows
// it; the render's end is when the program answers a request on its socket sent after that, since
// it handles nothing else while it renders.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "WholeSetDocument.h"
#include "platform/requests/RequestClient.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

using outputbench::Workspace;

// A connection to the display that sees windows appear and reads their pixels.
class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0) {
            throw std::runtime_error("no X display: set DISPLAY");
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The next window of at least the probe's size mapped on the root, or none once the
    // deadline passes.
    std::optional<xcb_window_t> AwaitMappedWindow(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event,
                                                                                       &std::free);
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                    IsLarge(reinterpret_cast<xcb_map_notify_event_t*>(event)->window)) {
                    return reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return std::nullopt;
    }

    // The window's pixels in the rectangle, as 32-bit words; empty where they cannot be read.
    std::vector<std::uint32_t> Pixels(xcb_window_t window, int x, int y, int width, int height) {
        const xcb_get_image_cookie_t cookie = xcb_get_image(
            m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
            static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height), ~0U);
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (!reply ||
            static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < count * 4) {
            return {};
        }
        std::vector<std::uint32_t> pixels(count);
        std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), count * 4);
        for (std::uint32_t& pixel : pixels) {
            pixel &= 0x00FFFFFF;
        }
        return pixels;
    }

private:
    bool IsLarge(xcb_window_t window) {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &std::free);
        return geometry && geometry->width > 600 && geometry->height > 420;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

constexpr int kProbeRows = 100;

// The window a start shows, and a column of the image, with the first of the probe's rows, that
// it shows whole, away from its scroll bars: the last of them to be drawn tells that the window
// shows its part of the image.
struct WindowKind {
    const char* name;
    std::vector<std::string> options;  // the window's size, on the command line
    const char* keptWindow;            // the settings of a window kept from an earlier run
    int probeColumn;
    int probeTop;
};

// A window the user kept at 640 x 520: a first start would make it fit the whole image.
const WindowKind kDefaultWindow{
    "default", {}, "[Window]\nLeft=0\nTop=0\nWidth=640\nHeight=520\n", 560, 250};
// The screen takes a window larger than the image, with the bars above and below it.
const WindowKind kFullWindow{"full", {"-geometry", "2100x2300+0+0"}, "", 1995, 1850};

class StartRig {
public:
    explicit StartRig(const WindowKind& window)
        : m_window(window), m_expected(outputbench::WholeSetImage()) {
        mkdir(m_workspace.File("runtime").c_str(), 0700);
        KeepWindow();
        for (int v = 0; v < kProbeRows; ++v) {
            m_probe.push_back(m_expected.Row(m_window.probeTop + v)[m_window.probeColumn] &
                              0x00FFFFFF);
        }
    }

    const WindowKind& Window() const { return m_window; }

    // One start: milliseconds from the spawn to the end of the first render.
    double Run(int threads) {
        const std::string count = std::to_string(threads);
        std::vector<std::string> variables = Environment(count);
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> arguments{TESSARON_PROGRAM};
        arguments.insert(arguments.end(), m_window.options.begin(), m_window.options.end());
        arguments.push_back(m_workspace.Document());
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, TESSARON_PROGRAM, nullptr, nullptr, argv.data(), envp.data()) != 0) {
            throw std::runtime_error("cannot start tessaron");
        }
        const std::optional<double> ms = AwaitFirstImage(start);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (!ms) {
            throw std::runtime_error("the first image did not appear");
        }
        return *ms;
    }

private:
    void KeepWindow() const {
        if (*m_window.keptWindow == '\0') {
            return;
        }
        mkdir(m_workspace.File("config").c_str(), 0700);
        mkdir(m_workspace.File("config/Orvanta").c_str(), 0700);
        std::ofstream(m_workspace.File("config/Orvanta/Tessaron.conf")) << m_window.keptWindow;
    }

    std::vector<std::string> Environment(const std::string& threads) const {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (!text.starts_with("HOME=") && !text.starts_with("XDG_") &&
                !text.starts_with("TESSARON_THREADS=")) {
                variables.push_back(text);
            }
        }
        variables.push_back("HOME=" + m_workspace.File("home"));
        variables.push_back("XDG_CONFIG_HOME=" + m_workspace.File("config"));
        variables.push_back("XDG_DATA_HOME=" + m_workspace.File("data"));
        variables.push_back("XDG_RUNTIME_DIR=" + m_workspace.File("runtime"));
        variables.push_back("TESSARON_THREADS=" + threads);
        return variables;
    }

    // Finds where the window shows the image's probe column, once, from the first run.
    std::optional<std::pair<int, int>> ProbeOrigin(xcb_window_t window) {
        if (m_origin) {
            return m_origin;
        }
        // The image starts at most 40 pixels right of the window's left and 150 below its top.
        const int width = 41;
        const int height = 150 + kProbeRows;
        const int column = m_window.probeColumn;
        const int top = m_window.probeTop;
        const std::vector<std::uint32_t> area =
            m_display.Pixels(window, column, top, width, height);
        for (int x = 0; area.size() == static_cast<std::size_t>(width * height) && x < width; ++x) {
            for (int y = 0; y + kProbeRows <= height; ++y) {
                bool same = true;
                for (int v = 0; same && v < kProbeRows; ++v) {
                    same = area[static_cast<std::size_t>((y + v) * width + x)] == m_probe[v];
                }
                if (same) {
                    m_origin = std::pair(column + x, top + y);
                    return m_origin;
                }
            }
        }
        return std::nullopt;
    }

    // Sends a request the program refuses and waits for the answer, again until the program
    // listens.
    bool RequestAnswered(Clock::time_point deadline) const {
        const std::string path = m_workspace.File("runtime") + "/tessaron.system";
        while (Clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (platform::SendRequest(path, "[none()]", left)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    bool ProbeShows(xcb_window_t window) {
        const std::optional<std::pair<int, int>> origin = ProbeOrigin(window);
        return origin &&
               m_display.Pixels(window, origin->first, origin->second, 1, kProbeRows) == m_probe;
    }

    std::optional<double> AwaitFirstImage(Clock::time_point start) {
        const auto deadline = start + std::chrono::seconds(20);
        const std::optional<xcb_window_t> window = m_display.AwaitMappedWindow(deadline);
        if (!window) {
            return std::nullopt;
        }
        while (!ProbeShows(*window)) {
            if (Clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        if (!RequestAnswered(deadline)) {
            return std::nullopt;
        }
        return outputbench::MillisecondsSince(start);
    }

    const WindowKind& m_window;
    Workspace m_workspace;
    Display m_display;
    platform::Bitmap m_expected;
    std::vector<std::uint32_t> m_probe;
    std::optional<std::pair<int, int>> m_origin;
};

std::string Name(const WindowKind& window, int threads) {
    return std::string("Start/") + window.name + "/threads:" + std::to_string(threads);
}

}  // namespace

int main(int argc, char** argv) {
    StartRig inDefault(kDefaultWindow);
    StartRig inFull(kFullWindow);
    const int all = ColumnEngine(0).ThreadCount();
    std::vector<std::pair<StartRig*, int>> runs{{&inDefault, 1}};
    if (all > 1) {
        runs.emplace_back(&inDefault, all);
    }
    runs.emplace_back(&inFull, all);
    for (const auto& [rig, threads] : runs) {
        rig->Run(threads);  // the first start finds the image in the window
        outputbench::Register(Name(rig->Window(), threads), [rig, threads] {
            return outputbench::Timing{rig->Run(threads), 0.0};
        });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const auto& [rig, threads] : runs) {
        const bench::Figures start = reporter.Of(Name(rig->Window(), threads));
        const std::string window =
            rig == &inFull ? std::string(" window=") + rig->Window().name : std::string();
        std::printf("summary: start%s threads=%d best_ms=%.1f median_ms=%.1f max_ms=%.1f\n",
                    window.c_str(), threads, start.best, start.median, start.worst);
    }
    benchmark::Shutdown();
    return 0;
}

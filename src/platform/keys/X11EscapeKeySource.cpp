/*
 * Reports Esc and the foreground over two X connections. Key events come on the one m_events owns,
 * read by the notifier while Qt's loop runs and by QueryEscapeKey at each query; both feed the
 * same record, and only a query clears it. The foreground is found on m_connection by comparing
 * the focused window with the main window in the server's window tree, which takes blocking round
 * trips.
 */
#include "platform/keys/X11EscapeKeySource.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <algorithm>
#include <utility>

#include "platform/keys/X11Reply.h"

namespace platform {

namespace {

// Guards the walk up the window tree against a broken answer.
constexpr int kMaxTreeDepth = 64;

}  // namespace

// The events must not be null: the notifier takes its descriptor from m_events, which is declared
// before it and so is built first and destroyed last.
X11EscapeKeySource::X11EscapeKeySource(xcb_connection_t* connection,
                                       std::unique_ptr<X11EscapeKeyEvents> events,
                                       QWidget* mainWindow)
    : MainWindowEscapeKeySource(mainWindow),
      m_connection(connection),
      m_events(std::move(events)),
      m_notifier(
          std::make_unique<QSocketNotifier>(m_events->FileDescriptor(), QSocketNotifier::Read)) {
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated,
                     [this] { m_events->ReadPending(); });
}

// Defined here because the header only declares QSocketNotifier, and unique_ptr needs the full
// type to delete it.
X11EscapeKeySource::~X11EscapeKeySource() = default;

KeyReport X11EscapeKeySource::QueryEscapeKey() {
    m_events->ReadPending();
    return {m_events->Down(), m_events->TakePress()};
}

bool X11EscapeKeySource::IsMainWindowForeground() const {
    const QWidget* mainWindow = MainWindow();
    // Unlike winId, internalWinId creates no native window: it gives 0, the same as XCB_NONE,
    // while there is none.
    const auto mainId =
        static_cast<xcb_window_t>(mainWindow ? mainWindow->window()->internalWinId() : XCB_NONE);
    if (mainId == XCB_NONE) {
        return false;
    }
    const auto focus = X11Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!focus) {
        return false;
    }
    // With no window manager the focus often follows the pointer: Qt's own view decides then.
    if (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return MainWindowEscapeKeySource::IsMainWindowForeground();
    }
    return IsFocusOnMainWindow(focus->focus, mainId);
}

// The main window has the focus when the focus is on it, on its frame or on a window inside it.
bool X11EscapeKeySource::IsFocusOnMainWindow(std::uint32_t focus, std::uint32_t mainWindow) const {
    const auto contains = [](const std::vector<std::uint32_t>& windows, std::uint32_t window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    // The frame is above the main window and a child is below it, so both walks are needed. With
    // frame 20 around main window 21 around child 22, the first finds focus 20 and the second
    // finds focus 22.
    return contains(WindowAndAncestorsBelowRoot(mainWindow), focus) ||
           contains(WindowAndAncestorsBelowRoot(focus), mainWindow);
}

std::vector<std::uint32_t> X11EscapeKeySource::WindowAndAncestorsBelowRoot(
    std::uint32_t window) const {
    std::vector<std::uint32_t> chain;
    for (int depth = 0; depth < kMaxTreeDepth && window != XCB_NONE; ++depth) {
        const auto tree = X11Reply<xcb_query_tree_reply_t>(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        // The root is left out because it is above every window: if it were kept, a focus on the
        // root would pass for the main window's.
        if (!tree || window == tree->root) {
            break;
        }
        chain.push_back(window);
        window = tree->parent;
    }
    return chain;
}

}  // namespace platform

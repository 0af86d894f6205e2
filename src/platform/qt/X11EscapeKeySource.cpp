#include "platform/qt/X11EscapeKeySource.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

namespace {

constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;
// Guards the walk up the window tree against a broken answer.
constexpr int kMaxTreeDepth = 64;

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeDeleter>;

std::vector<std::uint8_t> EscapeKeycodes(xcb_connection_t* connection) {
    std::vector<std::uint8_t> keycodes;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) {
        return keycodes;
    }
    if (auto codes = ReplyPtr<xcb_keycode_t>(xcb_key_symbols_get_keycode(symbols, kEscapeKeysym))) {
        for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code) {
            keycodes.push_back(*code);
        }
    }
    xcb_key_symbols_free(symbols);
    return keycodes;
}

}  // namespace

X11EscapeKeySource::X11EscapeKeySource(xcb_connection_t* connection, QWidget* mainWindow,
                                       Clock clock)
    : QtEscapeKeySource(mainWindow),
      m_connection(connection),
      m_escapeKeycodes(EscapeKeycodes(connection)),
      m_clock(std::move(clock)) {}

X11EscapeKeySource::~X11EscapeKeySource() {
    DropQuestion();
}

KeyReport X11EscapeKeySource::QueryEscapeKey() {
    bool pressed = Latch().Take();
    if (const std::optional<bool> down = ReadEscapeKey(m_clock())) {
        // A press that went down since the last read, before Qt could deliver its key event.
        if (*down && !m_down && !pressed) {
            pressed = true;
            if (IsMainWindowForeground()) {
                Latch().SkipNextDeliveredPress();
            }
        }
        m_down = *down;
    }
    return {m_down, pressed};
}

// The keymap is asked for half a read interval ahead and its answer taken once the read is
// due, so that a render never waits behind the images the server is still drawing. Only a
// question this very query had to ask is waited for. Nothing while no read is due.
std::optional<bool> X11EscapeKeySource::ReadEscapeKey(TimePoint now) {
    if (m_question && now - m_question->sentAt >= kAnswerLifetime) {
        DropQuestion();
    }
    const auto sinceRead =
        m_lastRead ? now - *m_lastRead : std::chrono::steady_clock::duration::max();
    const bool askNow = !m_question && sinceRead >= kReadInterval / 2;
    if (askNow) {
        AskForKeymap(now);
    }
    if (sinceRead < kReadInterval) {
        return std::nullopt;
    }
    const std::optional<bool> down = TakeKeymapAnswer(askNow);
    if (down) {
        m_lastRead = now;
    }
    return down;
}

void X11EscapeKeySource::AskForKeymap(TimePoint now) {
    m_question = Question{xcb_query_keymap(m_connection).sequence, now};
    xcb_flush(m_connection);
}

// Whether Esc is down by the answer, or nothing while the answer has not come and wait is false.
// A lost answer counts as the key up.
std::optional<bool> X11EscapeKeySource::TakeKeymapAnswer(bool wait) {
    void* answer = nullptr;
    if (wait) {
        answer = xcb_query_keymap_reply(m_connection, {m_question->sequence}, nullptr);
    } else {
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(m_connection, m_question->sequence, &answer, &error) == 0) {
            return std::nullopt;
        }
        std::free(error);
    }
    m_question.reset();
    const auto keymap =
        ReplyPtr<xcb_query_keymap_reply_t>(static_cast<xcb_query_keymap_reply_t*>(answer));
    return keymap &&
           std::any_of(m_escapeKeycodes.begin(), m_escapeKeycodes.end(), [&](std::uint8_t code) {
               return (keymap->keys[code / 8] & (1u << (code % 8))) != 0;
           });
}

void X11EscapeKeySource::DropQuestion() {
    if (m_question) {
        xcb_discard_reply(m_connection, m_question->sequence);
        m_question.reset();
    }
}

bool X11EscapeKeySource::IsMainWindowForeground() const {
    const QWidget* mainWindow = MainWindow();
    const auto mainId =
        static_cast<xcb_window_t>(mainWindow ? mainWindow->window()->internalWinId() : XCB_NONE);
    if (mainId == XCB_NONE) {
        return false;
    }
    const auto focus = ReplyPtr<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!focus) {
        return false;
    }
    // With no window manager the focus often follows the pointer: Qt's own view decides then.
    if (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return QtEscapeKeySource::IsMainWindowForeground();
    }
    return IsFocusOnMainWindow(focus->focus, mainId);
}

// The main window has the focus when the focus is on it, on its frame or on a window inside it.
bool X11EscapeKeySource::IsFocusOnMainWindow(std::uint32_t focus, std::uint32_t mainWindow) const {
    const auto contains = [](const std::vector<std::uint32_t>& windows, std::uint32_t window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    return contains(WindowAndAncestorsBelowRoot(mainWindow), focus) ||
           contains(WindowAndAncestorsBelowRoot(focus), mainWindow);
}

std::vector<std::uint32_t> X11EscapeKeySource::WindowAndAncestorsBelowRoot(
    std::uint32_t window) const {
    std::vector<std::uint32_t> chain;
    for (int depth = 0; depth < kMaxTreeDepth && window != XCB_NONE; ++depth) {
        const auto tree = ReplyPtr<xcb_query_tree_reply_t>(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree || window == tree->root) {
            break;
        }
        chain.push_back(window);
        window = tree->parent;
    }
    return chain;
}

}  // namespace platform

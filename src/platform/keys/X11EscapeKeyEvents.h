#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace platform {

// The Esc key as the X server's raw keyboard events (XInput 2) report it, on a connection of
// its own: every press and release of any keyboard, whichever window has the focus and
// whether or not anyone reads Qt's events. Reading never waits for the server.
class X11EscapeKeyEvents {
public:
    // Connects to the display (DISPLAY's for null) and asks for the raw key events; null when
    // the server cannot be reached or does not send them (XInput 2.1 or later).
    static std::unique_ptr<X11EscapeKeyEvents> Open(const char* displayName);
    ~X11EscapeKeyEvents();
    X11EscapeKeyEvents(const X11EscapeKeyEvents&) = delete;
    X11EscapeKeyEvents& operator=(const X11EscapeKeyEvents&) = delete;

    // The connection's socket, readable when events have come.
    int FileDescriptor() const;
    // Takes in the events the server has sent so far, without waiting for more.
    void ReadPending();
    // Whether Esc is down by the events read.
    bool Down() const { return m_down; }
    // Whether Esc went down since the last call, by the events read; clears the record.
    bool TakePress();

private:
    X11EscapeKeyEvents(xcb_connection_t* connection, std::uint8_t inputOpcode);
    bool ReadInitialState();
    bool IsEscape(std::uint32_t keycode) const;

    xcb_connection_t* m_connection;
    std::uint8_t m_inputOpcode;
    std::vector<std::uint8_t> m_escapeKeycodes;
    bool m_down = false;
    bool m_pressed = false;
};

}  // namespace platform

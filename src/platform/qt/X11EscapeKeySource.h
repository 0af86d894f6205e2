#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/QtEscapeKeySource.h"

struct xcb_connection_t;

namespace platform {

// The Esc key on X11. The X server answers while Qt's event loop is held by a render: the query
// reads the keyboard's real state, and the foreground is the window that has the X input focus.
// Presses that Qt has delivered as key events count too.
class X11EscapeKeySource final : public QtEscapeKeySource {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // A round trip to the server costs tens of microseconds, as much as a column of pixels takes:
    // queries closer together than this reuse the key's last state.
    static constexpr std::chrono::milliseconds kReadInterval{2};

    // The connection stays the caller's; it must outlive this object.
    explicit X11EscapeKeySource(xcb_connection_t* connection, QWidget* mainWindow = nullptr,
                                Clock clock = &std::chrono::steady_clock::now);

    KeyReport QueryEscapeKey() override;
    bool IsMainWindowForeground() const override;

private:
    bool IsReadDue();
    bool IsEscapeDown() const;
    bool IsFocusOnMainWindow(std::uint32_t focus, std::uint32_t mainWindow) const;
    std::vector<std::uint32_t> WindowAndAncestorsBelowRoot(std::uint32_t window) const;

    xcb_connection_t* m_connection;
    std::vector<std::uint8_t> m_escapeKeycodes;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastRead;
    bool m_down = false;
};

}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/keys/MainWindowEscapeKeySource.h"
#include "platform/keys/X11EscapeKeyEvents.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace platform {

// The Esc key on X11. The key's presses and releases come as the server's raw events on a
// connection of their own, read at every query and whenever Qt's event loop runs, so that a
// render that holds the event loop still sees a tap made between two of its queries. The
// foreground is the window that has the X input focus, asked on Qt's connection.
class X11EscapeKeySource final : public MainWindowEscapeKeySource {
public:
    // The connection stays the caller's; it must outlive this object.
    X11EscapeKeySource(xcb_connection_t* connection, std::unique_ptr<X11EscapeKeyEvents> events,
                       QWidget* mainWindow = nullptr);
    ~X11EscapeKeySource() override;

    KeyReport QueryEscapeKey() override;
    bool IsMainWindowForeground() const override;

private:
    bool IsFocusOnMainWindow(std::uint32_t focus, std::uint32_t mainWindow) const;
    std::vector<std::uint32_t> WindowAndAncestorsBelowRoot(std::uint32_t window) const;

    xcb_connection_t* m_connection;
    std::unique_ptr<X11EscapeKeyEvents> m_events;
    // Keeps the events read while no render asks, so that the server holds none back for us.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace platform

#include "LaunchFocus.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstring>

#include "platform/keys/X11Reply.h"
#include "platform/windows/StartupNotification.h"

namespace platform {
namespace {

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Where the window manager reads the window's user time: Qt keeps it on a window of its own,
// named by _NET_WM_USER_TIME_WINDOW.
xcb_window_t UserTimeWindow(xcb_connection_t* connection, xcb_window_t window) {
    const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_USER_TIME_WINDOW"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t)) {
        return window;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const X11Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void AskToActivate(xcb_connection_t* connection, xcb_window_t window, std::uint32_t time) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;  // asked for by the application
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, RootOf(connection, window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

void ActivateOnX11(xcb_connection_t* connection, xcb_window_t window, const std::string& id) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection, "_NET_STARTUP_ID"), Atom(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(id.size()), id.data());
    const std::optional<std::uint32_t> time = StartupIdTime(id);
    if (time) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, UserTimeWindow(connection, window),
                            Atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                            &*time);
    }
    AskToActivate(connection, window, time.value_or(XCB_CURRENT_TIME));
    xcb_flush(connection);
}

}  // namespace

void ActivateForLaunch(QWidget& window, const std::string& startupId, const std::string& token) {
    if (xcb_connection_t* connection = X11Connection()) {
        if (!startupId.empty()) {
            ActivateOnX11(connection, static_cast<xcb_window_t>(window.winId()), startupId);
        }
        return;
    }
    // Qt's Wayland platform activates a window with the token it finds in the environment.
    if (!token.empty() && QGuiApplication::platformName().startsWith("wayland")) {
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
        window.activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
}

// The message goes to the root window in pieces, each naming a window of the sender's own so
// that listeners can tell the senders' pieces apart; a round trip sees it delivered before the
// process ends.
void EndStartupNotification(const std::string& startupId) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || startupId.empty()) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    bool first = true;
    for (const StartupMessagePiece& piece : StartupRemoveMessage(startupId)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = first ? begin : more;
        std::memcpy(event.data.data8, piece.data(), piece.size());
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        first = false;
    }
    xcb_destroy_window(connection, sender);
    const X11Reply<xcb_get_input_focus_reply_t> done(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace platform

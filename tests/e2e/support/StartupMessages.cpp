/*
 * Listens on a connection of its own for client messages sent to the root window and joins their
 * pieces into whole texts. The constructor subscribes, so an object must exist before the launch
 * it is to observe. Received does not block: it drains the events queued so far and returns the
 * messages gathered since construction, so callers poll it.
 */
#include "StartupMessages.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace e2e {
namespace {

unsigned Atom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create the atom if nobody has used it yet. xcb allocates replies with
    // malloc, hence free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

}  // namespace

StartupMessages::StartupMessages(const QString& display)
    : m_pConnection(xcb_connect(display.toLatin1().constData(), nullptr)) {
    // A failed connection yields no events, so Received stays empty; xcb still wants it
    // disconnected.
    if (xcb_connection_has_error(m_pConnection) != 0) {
        return;
    }
    m_begin = Atom(m_pConnection, "_NET_STARTUP_INFO_BEGIN");
    m_more = Atom(m_pConnection, "_NET_STARTUP_INFO");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data->root;
    // Senders address these messages to clients that selected property changes on the root.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Checked, so that the selection is in force before anyone sends.
    std::free(xcb_request_check(m_pConnection, xcb_change_window_attributes_checked(
                                                   m_pConnection, root, XCB_CW_EVENT_MASK, &mask)));
}

StartupMessages::~StartupMessages() {
    xcb_disconnect(m_pConnection);
}

// One sender at a time in these scenarios, so the pieces are put together in their order.
QStringList StartupMessages::Received() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_pConnection)) {
        // The top bit marks an event sent by another client, as these are, and is masked off to
        // compare the type.
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == m_begin) {
                m_partial.clear();
            }
            if (message->type == m_begin || message->type == m_more) {
                const char* bytes = reinterpret_cast<const char*>(message->data.data8);
                const std::size_t length = strnlen(bytes, 20);
                m_partial.append(bytes, static_cast<qsizetype>(length));
                // A text of 45 bytes comes as 20, 20 and 5. One of 40 fills two messages, and a
                // third that starts with NUL ends it.
                if (length < 20) {
                    m_messages << QString::fromUtf8(m_partial);
                    m_partial.clear();
                }
            }
        }
        std::free(event);
    }
    return m_messages;
}

}  // namespace e2e

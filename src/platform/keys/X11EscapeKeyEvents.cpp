/*
 * Follows Esc through raw XInput events on a connection the object owns. Open checks the
 * extension's version, selects the events and reads the keymap, in that order, so that no change
 * of the key slips in between the selection and the first known state. ReadPending then turns
 * queued events into a down state and a remembered press. Down and TakePress only report these
 * two, so a caller has to read before it asks.
 */
#include "platform/keys/X11EscapeKeyEvents.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>

#include "platform/keys/X11Keycodes.h"
#include "platform/keys/X11Reply.h"

namespace platform {

namespace {

constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;
// Since XInput 2.1 the server sends raw events to every client that asks, even during grabs.
constexpr std::uint16_t kInputMajor = 2;
constexpr std::uint16_t kInputMinor = 1;

// The version request also tells the server which version this client speaks, so it goes out
// before events are selected. An answer of 2.0 fails and 2.1 passes.
bool HasRawKeyEvents(xcb_connection_t* connection) {
    // xcb keeps this reply in its own cache, so it must not be freed and is not held in an
    // X11Reply.
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (input == nullptr || input->present == 0) {
        return false;
    }
    const auto version =
        X11Reply<xcb_input_xi_query_version_reply_t>(xcb_input_xi_query_version_reply(
            connection, xcb_input_xi_query_version(connection, kInputMajor, kInputMinor), nullptr));
    return version &&
           (version->major_version > kInputMajor ||
            (version->major_version == kInputMajor && version->minor_version >= kInputMinor));
}

// Asks for the raw presses and releases of every keyboard on the first screen's root window.
bool SelectRawKeyEvents(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The request reads the mask bits straight after the head, whose length of 1 counts one 32-bit
    // word; the struct keeps the two together.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    const auto error = X11Reply<xcb_generic_error_t>(xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, screen->root, 1, &mask.head)));
    return !error;
}

}  // namespace

std::unique_ptr<X11EscapeKeyEvents> X11EscapeKeyEvents::Open(const char* displayName) {
    xcb_connection_t* connection = xcb_connect(displayName, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for and the
    // connection closed in either case.
    if (xcb_connection_has_error(connection) != 0 || !HasRawKeyEvents(connection) ||
        !SelectRawKeyEvents(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const std::uint8_t opcode = xcb_get_extension_data(connection, &xcb_input_id)->major_opcode;
    // The object owns the connection from here on, so a failed ReadInitialState closes it through
    // the destructor.
    std::unique_ptr<X11EscapeKeyEvents> events(new X11EscapeKeyEvents(connection, opcode));
    return events->ReadInitialState() ? std::move(events) : nullptr;
}

X11EscapeKeyEvents::X11EscapeKeyEvents(xcb_connection_t* connection, std::uint8_t inputOpcode)
    : m_connection(connection),
      m_inputOpcode(inputOpcode),
      m_escapeKeycodes(KeycodesOf(connection, kEscapeKeysym)) {}

X11EscapeKeyEvents::~X11EscapeKeyEvents() {
    xcb_disconnect(m_connection);
}

// A key already held when the events were asked for sent no press: the keymap says it is down.
// Events that came before the keymap's answer end in the state the keymap shows, so reading
// them afterwards keeps it right.
bool X11EscapeKeyEvents::ReadInitialState() {
    const auto keymap = X11Reply<xcb_query_keymap_reply_t>(
        xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr));
    if (!keymap) {
        return false;
    }
    // The keymap has one bit for each keycode: code 9 is bit 1 of byte 1.
    m_down = std::any_of(m_escapeKeycodes.begin(), m_escapeKeycodes.end(), [&](std::uint8_t code) {
        return (keymap->keys[code / 8] & (1u << (code % 8))) != 0;
    });
    return true;
}

int X11EscapeKeyEvents::FileDescriptor() const {
    return xcb_get_file_descriptor(m_connection);
}

void X11EscapeKeyEvents::ReadPending() {
    while (auto event = X11Reply<xcb_generic_event_t>(xcb_poll_for_event(m_connection))) {
        // The top bit only marks an event that a client sent, so it is masked off before the type
        // is compared.
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            continue;
        }
        // Raw presses and releases share one layout, so the press type serves for both until
        // event_type tells them apart.
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
        if (raw->extension != m_inputOpcode || !IsEscape(raw->detail)) {
            continue;
        }
        if (raw->event_type == XCB_INPUT_RAW_KEY_PRESS) {
            // Only a press from the up state counts, so repeats of a held key add nothing. A press
            // and release read in one go leave m_down false and m_pressed true, which keeps the
            // tap.
            m_pressed = m_pressed || !m_down;
            m_down = true;
        } else if (raw->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
            m_down = false;
        }
    }
}

bool X11EscapeKeyEvents::TakePress() {
    const bool pressed = m_pressed;
    m_pressed = false;
    return pressed;
}

bool X11EscapeKeyEvents::IsEscape(std::uint32_t keycode) const {
    return std::find(m_escapeKeycodes.begin(), m_escapeKeycodes.end(), keycode) !=
           m_escapeKeycodes.end();
}

}  // namespace platform

/*
 * Looks a keysym up in the keyboard mapping and copies the zero-terminated list into a vector, so
 * that both xcb allocations are freed here.
 */
#include "platform/keys/X11Keycodes.h"

#include <xcb/xcb_keysyms.h>

#include "platform/keys/X11Reply.h"

namespace platform {

std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> keycodes;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (symbols == nullptr) {
        return keycodes;
    }
    // A keysym on no key gives no list, and the result stays empty.
    if (auto codes = X11Reply<xcb_keycode_t>(xcb_key_symbols_get_keycode(symbols, keysym))) {
        for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code) {
            keycodes.push_back(*code);
        }
    }
    xcb_key_symbols_free(symbols);
    return keycodes;
}

}  // namespace platform

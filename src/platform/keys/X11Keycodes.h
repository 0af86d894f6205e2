#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace platform {

// The keys that the server's keyboard mapping gives the keysym; none when the mapping cannot
// be read.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, xcb_keysym_t keysym);

}  // namespace platform

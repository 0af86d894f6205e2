/*
 * Reads both lock keys from the modifier mask in the server's pointer reply. The constructor looks
 * up the root window and Num Lock's modifier once, and each query relies on them, so a source made
 * before a keyboard remapping keeps the old Num Lock bit. CreateLockKeySource chooses this source
 * when Qt runs on X11.
 */
#include "platform/keys/X11LockKeySource.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "platform/keys/X11Keycodes.h"
#include "platform/keys/X11Reply.h"

namespace platform {

namespace {

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;

// The modifier (Mod1 to Mod5, usually Mod2) whose keys include Num Lock; 0 when none does.
std::uint16_t NumLockMask(xcb_connection_t* connection) {
    const std::vector<xcb_keycode_t> numLock = KeycodesOf(connection, kNumLockKeysym);
    const auto mapping = X11Reply<xcb_get_modifier_mapping_reply_t>(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping) {
        return 0;
    }
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The keycodes come in eight rows of equal length: Shift, Lock, Control, then Mod1 to Mod5.
    // With 4 keycodes in a row, Mod2 is row 4, entries 16 to 19, and its mask is 1 << 4, or 0x10.
    // Unused entries are 0, which KeycodesOf never returns.
    for (int modifier = 0; modifier < 8; ++modifier) {
        const xcb_keycode_t* first = keys + modifier * perModifier;
        if (std::any_of(first, first + perModifier, [&](xcb_keycode_t code) {
                return std::find(numLock.begin(), numLock.end(), code) != numLock.end();
            })) {
            return static_cast<std::uint16_t>(1u << modifier);
        }
    }
    return 0;
}

}  // namespace

X11LockKeySource::X11LockKeySource(xcb_connection_t* connection)
    : m_connection(connection),
      m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      m_numLockMask(NumLockMask(connection)) {}

LockKeyState X11LockKeySource::QueryLockKeys() {
    const auto pointer = X11Reply<xcb_query_pointer_reply_t>(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    if (!pointer) {
        return {};
    }
    // Caps Lock has a fixed bit in the mask, while Num Lock's depends on the mapping.
    return {(pointer->mask & XCB_MOD_MASK_LOCK) != 0,
            m_numLockMask != 0 && (pointer->mask & m_numLockMask) != 0};
}

std::unique_ptr<LockKeySource> CreateLockKeySource() {
    // The interface is null when Qt runs on another platform, such as Wayland. The connection is
    // Qt's, so the source must not be used once the application object is gone.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t* connection = x11->connection()) {
            return std::make_unique<X11LockKeySource>(connection);
        }
    }
    return std::make_unique<NoLockKeySource>();
}

}  // namespace platform

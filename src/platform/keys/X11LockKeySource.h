#pragma once

#include <cstdint>
#include <memory>

#include "platform/keys/LockKeySource.h"

struct xcb_connection_t;

namespace platform {

// The lock keys on X11: the modifier state the X server keeps, read with one round trip.
class X11LockKeySource final : public LockKeySource {
public:
    // The connection stays the caller's; it must outlive this object.
    explicit X11LockKeySource(xcb_connection_t* connection);

    LockKeyState QueryLockKeys() override;

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    std::uint16_t m_numLockMask;  // the modifier Num Lock is bound to
};

// The platform's lock-key state: from the X server on X11, else nothing.
std::unique_ptr<LockKeySource> CreateLockKeySource();

}  // namespace platform

#pragma once

namespace platform {

// Whether Caps Lock and Num Lock are on.
struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;

    bool operator==(const LockKeyState&) const = default;
};

// Reads the lock keys' state, whichever window had the focus when they were pressed.
class LockKeySource {
public:
    virtual ~LockKeySource() = default;
    virtual LockKeyState QueryLockKeys() = 0;
};

// Where the platform tells nothing of the lock keys: both read as off.
class NoLockKeySource final : public LockKeySource {
public:
    LockKeyState QueryLockKeys() override { return {}; }
};

}  // namespace platform

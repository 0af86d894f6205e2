#pragma once

namespace platform {

// The Esc key's state as the platform reports it.
struct KeyReport {
    bool downNow = false;
    bool pressedSinceLastQuery = false;
};

// Where the renderer's Esc poll reads the keyboard; tests substitute their own.
class EscapeKeySource {
public:
    // Reads the Esc key's state; the read clears the pressed-since-the-last-query record.
    virtual KeyReport QueryEscapeKey() = 0;
    // Whether the program's main window is the foreground window.
    virtual bool IsMainWindowForeground() const = 0;

protected:
    ~EscapeKeySource() = default;
};

// Where nobody can press Esc (no window, as in tessaron-render): the key is never down.
class NoEscapeKeySource final : public EscapeKeySource {
public:
    KeyReport QueryEscapeKey() override { return {}; }
    bool IsMainWindowForeground() const override { return false; }
};

}  // namespace platform

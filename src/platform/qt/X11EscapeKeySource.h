#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/qt/QtEscapeKeySource.h"

struct xcb_connection_t;

namespace platform {

// The Esc key on X11. The X server answers while Qt's event loop is held by a render: the query
// reads the keyboard's real state, and the foreground is the window that has the X input focus.
// Presses that Qt has delivered as key events count too.
class X11EscapeKeySource final : public QtEscapeKeySource {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // A round trip to the server costs tens of microseconds, as much as a column of pixels takes:
    // queries closer together than this reuse the key's last state.
    static constexpr std::chrono::milliseconds kReadInterval{2};
    // An answer not taken this long after its question may be older than the key's state.
    static constexpr std::chrono::milliseconds kAnswerLifetime{16};

    // The connection stays the caller's; it must outlive this object.
    explicit X11EscapeKeySource(xcb_connection_t* connection, QWidget* mainWindow = nullptr,
                                Clock clock = &std::chrono::steady_clock::now);
    ~X11EscapeKeySource() override;

    KeyReport QueryEscapeKey() override;
    bool IsMainWindowForeground() const override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    std::optional<bool> ReadEscapeKey(TimePoint now);
    void AskForKeymap(TimePoint now);
    std::optional<bool> TakeKeymapAnswer(bool wait);
    void DropQuestion();
    bool IsFocusOnMainWindow(std::uint32_t focus, std::uint32_t mainWindow) const;
    std::vector<std::uint32_t> WindowAndAncestorsBelowRoot(std::uint32_t window) const;

    xcb_connection_t* m_connection;
    std::vector<std::uint8_t> m_escapeKeycodes;
    Clock m_clock;
    std::optional<TimePoint> m_lastRead;
    // The keymap request sent and not yet answered: its sequence number and when it went out.
    struct Question {
        unsigned int sequence;
        TimePoint sentAt;
    };
    std::optional<Question> m_question;
    bool m_down = false;
};

}  // namespace platform

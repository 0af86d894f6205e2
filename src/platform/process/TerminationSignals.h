#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop's thread: the handler only
// writes the signal's number into a pipe, the one thing a handler may safely do, and the loop
// reads it. A signal ignored when it starts stays ignored. One object at a time; the handlers
// there were come back with its end, unless the signals are to be ignored from then on.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // With the object's end the signals are ignored rather than given their earlier handling,
    // so that the work that follows (an exit's writes) is not cut short by a second signal.
    void IgnoreAfterwards() { m_bIgnoreAfterwards = true; }

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

private:
    void OnReadable();

    std::function<void(int signal)> m_onSignal;
    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier* m_pNotifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous{};
    bool m_bIgnoreAfterwards = false;
};

}  // namespace platform

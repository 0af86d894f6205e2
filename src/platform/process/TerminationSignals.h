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
// there were come back with its end.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

private:
    void OnReadable();

    std::function<void(int signal)> m_onSignal;
    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier* m_pNotifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous{};
};

}  // namespace platform

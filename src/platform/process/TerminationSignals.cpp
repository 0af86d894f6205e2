/*
 * Carries Unix signals from the handler, where little code may safely run, to a callback on Qt's
 * event loop. The handler writes the signal's number as one byte to a pipe; a socket notifier then
 * wakes the loop, which reads the byte and runs the callback. The pipe's write end is shared
 * process-wide.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Where the handler writes; -1 while no object is listening.
std::atomic<int> s_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free store");

void OnTerminationSignal(int signal) {
    // The interrupted code may still need errno, which write can change.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int writeEnd = s_writeEnd.load();
    if (writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : m_onSignal(std::move(onSignal)) {
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe = {-1, -1};
        return;
    }
    // Set before the handlers are installed, so the first signal already finds the pipe.
    s_writeEnd.store(m_pipe[1]);
    m_pNotifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored at the start, as under nohup, stays ignored.
    for (std::size_t index = 0; index < kSignals.size(); ++index) {
        ::sigaction(kSignals[index], nullptr, &m_previous[index]);
        if (m_previous[index].sa_handler != SIG_IGN) {
            ::sigaction(kSignals[index], &action, nullptr);
        }
    }
}

TerminationSignals::~TerminationSignals() {
    // Without a pipe no handler was installed.
    if (m_pipe[0] < 0) {
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t index = 0; index < kSignals.size(); ++index) {
        ::sigaction(kSignals[index], m_bIgnoreAfterwards ? &ignore : &m_previous[index], nullptr);
    }
    // Cleared before the close, so a handler starting later finds -1, not a closed descriptor.
    s_writeEnd.store(-1);
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::OnReadable() {
    unsigned char number = 0;
    // One wake-up can cover several signals; the empty non-blocking pipe ends the loop.
    while (::read(m_pipe[0], &number, 1) == 1) {
        m_onSignal(number);
    }
}

}  // namespace platform

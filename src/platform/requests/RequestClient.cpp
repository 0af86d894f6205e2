/*
 * Sends one line over a non-blocking Unix socket and waits for one line back. A single deadline,
 * fixed at the start, covers sending and receiving together, so a slow send leaves less time for
 * the reply. Both loops try the system call first and poll only when it would block or was
 * interrupted.
 */
#include "RequestClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the socket however the exchange ends.
class Socket {
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool Connect(const Socket& socket, const std::string& path) {
    sockaddr_un address{};
    // The path must leave room for its terminating zero, which is copied below: with the 108 bytes
    // Linux gives sun_path, 107 is the longest path. A socket that could not be created is caught
    // here as well.
    if (socket.Fd() < 0 || path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // On a Unix socket a non-blocking connect succeeds or fails at once, also when the server's
    // queue is full, so no wait is needed here.
    return ::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Waits for the socket to be ready as events says; false once the deadline has passed.
bool WaitFor(const Socket& socket, short events, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Less than a whole millisecond is cut to 0 and counts as passed. A negative time must not
    // reach poll, which would then wait without end.
    if (left.count() <= 0) {
        return false;
    }
    pollfd ready{socket.Fd(), events, 0};
    const int result = ::poll(&ready, 1, static_cast<int>(left.count()));
    // An interrupted wait counts as ready: the caller repeats its call and, if that would block,
    // comes back with the time that is left. A hang-up also gives 1, and the next send or recv
    // reports it.
    return result == 1 || (result < 0 && errno == EINTR);
}

bool SendAll(const Socket& socket, const std::string& text, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return; otherwise SIGPIPE could end the
        // process. The call may take only part of the text, hence the loop.
        const ssize_t length =
            ::send(socket.Fd(), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (length > 0) {
            sent += static_cast<std::size_t>(length);
        } else if (length < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(socket, POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// The first line the server writes; what it wrote before closing when no line end came.
std::optional<std::string> ReceiveLine(const Socket& socket, Clock::time_point deadline) {
    std::string received;
    char chunk[512];
    for (;;) {
        const ssize_t length = ::recv(socket.Fd(), chunk, sizeof chunk, 0);
        if (length > 0) {
            received.append(chunk, static_cast<std::size_t>(length));
            if (const std::size_t end = received.find('\n'); end != std::string::npos) {
                return received.substr(0, end);
            }
        } else if (length == 0 || (errno != EAGAIN && errno != EINTR)) {
            return received.empty() ? std::nullopt : std::optional<std::string>(received);
        } else if (!WaitFor(socket, POLLIN, deadline)) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<std::string> SendRequest(const std::string& socketPath, const std::string& request,
                                       std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    const Socket socket;
    if (!Connect(socket, socketPath) || !SendAll(socket, request + '\n', deadline)) {
        return std::nullopt;
    }
    ::shutdown(socket.Fd(), SHUT_WR);
    // The write side is shut down by now, so the server sees the end of the input and need not
    // wait for this client to close; replies can still be read.
    return ReceiveLine(socket, deadline);
}

}  // namespace platform

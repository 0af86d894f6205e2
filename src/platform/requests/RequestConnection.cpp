/*
 * Takes one accepted socket through Reading, Running, Draining and Closed, driven by a read
 * notifier and a single-shot timer. ReadRequest gathers the line, HandOn runs the callback with
 * the notifier off, Answer sends the reply, and Drain throws away further input until the client
 * closes. Both event handlers look at m_state first, so an event that no longer fits the state
 * does nothing.
 */
#include "RequestConnection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>

#include "platform/requests/ExecuteRequest.h"

namespace platform {
namespace {

// A longer line is handed on as it is, for the server to refuse: no more is read into it.
constexpr qsizetype kMaxLineLength = static_cast<qsizetype>(kMaxRequestLength) + 2;
constexpr std::size_t kChunk = 4096;

bool ClientIsGone(int error) {
    return error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
}

}  // namespace

// The socket is made non-blocking because the read loops go on until recv has nothing more; on a
// blocking socket they would hold up the event loop.
RequestConnection::RequestConnection(int descriptor, std::chrono::milliseconds timeLimit,
                                     OnRequest onRequest, QObject* parent)
    : QObject(parent),
      m_fd(descriptor),
      m_timeLimit(timeLimit),
      m_onRequest(std::move(onRequest)),
      m_pNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)) {
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &RequestConnection::OnReadable);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &RequestConnection::OnTimeLimit);
    m_deadline.start(m_timeLimit);
}

RequestConnection::~RequestConnection() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void RequestConnection::OnReadable() {
    if (m_state == State::Reading) {
        ReadRequest();
    } else if (m_state == State::Draining) {
        DiscardInput();
    }
}

void RequestConnection::ReadRequest() {
    char chunk[kChunk];
    for (;;) {
        const ssize_t length = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (length < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (ClientIsGone(errno)) {
                m_bInputEnded = true;
                Close();
            }
            return;
        }
        // The client ended its input without a line end, so what came is the request, even if it
        // is empty. The flag lets Drain close at once after the reply.
        if (length == 0) {
            m_bInputEnded = true;
            HandOn(m_input);
            return;
        }
        m_input.append(chunk, length);
        if (const qsizetype end = m_input.indexOf('\n'); end >= 0) {
            HandOn(m_input.left(end));
            return;
        }
        // The limit is 8192 plus 2 for a line end of two characters. Input past 8194 bytes still
        // exceeds 8192 after a carriage return is cut, so the server is sure to refuse it. With
        // chunks of 4096 the buffer never exceeds 12290 bytes.
        if (m_input.size() > kMaxLineLength) {
            HandOn(m_input);
            return;
        }
    }
}

// Linux resets the peer when a Unix socket is closed with input unread, which could cost the
// client its reply; hence the reading on.
void RequestConnection::DiscardInput() {
    char chunk[kChunk];
    for (;;) {
        const ssize_t length = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (length == 0 || (length < 0 && ClientIsGone(errno))) {
            m_bInputEnded = true;
            Close();
            return;
        }
        if (length < 0 && errno != EINTR) {
            return;
        }
    }
}

void RequestConnection::HandOn(QByteArray line) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    // Set before the callback, which may run a nested event loop: a time limit that expires
    // meanwhile is then ignored. The notifier goes off because unread input would keep firing it
    // in that loop.
    m_state = State::Running;
    m_pNotifier->setEnabled(false);
    // Whatever the request does, even throw, the client is answered and the socket closed.
    struct Finish {
        RequestConnection& connection;
        // After a normal run the reply is already written, so Answer does nothing here and only
        // Drain takes effect.
        ~Finish() {
            connection.Answer("ERROR the request could not be carried out");
            connection.Drain();
        }
    } finish{*this};
    m_onRequest(*this, line.toStdString());
}

void RequestConnection::Answer(const std::string& line) {
    if (m_bAnswered || m_fd < 0) {
        return;
    }
    // Set before sending, so a reply that fails or is cut short still counts as the only one.
    m_bAnswered = true;
    // The reply is one line, whatever the reason it gives holds.
    std::string text = line;
    // A client that reads one line would lose whatever follows a line break inside the reason.
    std::ranges::replace_if(
        text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    text += '\n';
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t length =
            ::send(m_fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (length > 0) {
            sent += static_cast<std::size_t>(length);
        } else if (length == 0 || errno != EINTR) {
            break;  // the client is gone, or reads nothing: it gets what fits
        }
    }
    ::shutdown(m_fd, SHUT_WR);
}

void RequestConnection::Drain() {
    if (m_state == State::Closed) {
        return;
    }
    m_state = State::Draining;
    // The end of the input has already been read, so there is nothing left to wait for.
    if (m_bInputEnded) {
        Close();
        return;
    }
    m_pNotifier->setEnabled(true);
    m_deadline.start(m_timeLimit);
}

void RequestConnection::Close() {
    if (m_state == State::Closed) {
        return;
    }
    m_state = State::Closed;
    m_deadline.stop();
    // The notifier must be off before the descriptor is closed, since the system may give the same
    // number to the next socket.
    m_pNotifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    // Close is reached from slots and read loops of this object that are still on the stack, so
    // the deletion waits for the event loop.
    deleteLater();
}

// Drain starts the timer again, so a silent client can hold its connection for two limits, 10
// seconds with the server's default of 5. A running request is not cut off.
void RequestConnection::OnTimeLimit() {
    if (m_state == State::Reading) {
        Answer("ERROR timed out waiting for the request");
        Drain();
    } else if (m_state == State::Draining) {
        Close();
    }
}

}  // namespace platform

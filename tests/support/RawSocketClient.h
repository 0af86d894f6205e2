#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <cerrno>
#include <string>

#include "support/TestSupport.h"

// A client of a local socket at the level of the system calls, for what a script can do and
// QLocalSocket hides: half-close, reset, a request without its newline, writes the server
// refuses. It runs Qt's events while it waits, so a server in the same thread goes on.
class RawSocketClient {
public:
    explicit RawSocketClient(const QString& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        const sockaddr_un address =
            testsupport::SocketAddress(QFile::encodeName(path).toStdString());
        m_bConnected =
            ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    RawSocketClient(const RawSocketClient&) = delete;
    RawSocketClient& operator=(const RawSocketClient&) = delete;
    ~RawSocketClient() { Close(); }

    bool Connected() const { return m_bConnected; }

    // Writes all the bytes; false, with the reason in sendError, when a write failed.
    bool Send(const QByteArray& bytes) {
        qsizetype sent = 0;
        const QDeadlineTimer deadline(10000);
        while (sent < bytes.size() && !deadline.hasExpired()) {
            const ssize_t written = ::send(m_fd, bytes.constData() + sent,
                                           static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (written > 0) {
                sent += written;
            } else if (errno == EAGAIN) {
                Wait(POLLOUT);
            } else {
                sendError = errno;
                return false;
            }
        }
        return sent == bytes.size();
    }
    void HalfClose() { ::shutdown(m_fd, SHUT_WR); }
    // Closes with a reset instead of an orderly end.
    void Reset() {
        const linger abortive{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        Close();
    }
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    // True when the server has written something that is not read yet.
    bool HasReplyNow() const {
        pollfd ready{m_fd, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }

    // Everything the server wrote until it closed the connection, followed by "<reset>" when it
    // ended with a reset, or by "<open>" when it was still open after the time given.
    std::string Reply(int milliseconds = 5000) {
        std::string received;
        const QDeadlineTimer deadline(milliseconds);
        char buffer[4096];
        while (!deadline.hasExpired()) {
            const ssize_t length = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (length > 0) {
                received.append(buffer, static_cast<std::size_t>(length));
            } else if (length == 0) {
                return received;
            } else if (errno == EAGAIN) {
                Wait(POLLIN);
            } else {
                return received + (errno == ECONNRESET ? "<reset>" : "<error>");
            }
        }
        return received + "<open>";
    }

    // True once the server has closed its end altogether, not only ended its writing; waits up
    // to the time given.
    bool HungUp(int milliseconds = 5000) {
        const QDeadlineTimer deadline(milliseconds);
        do {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLHUP) != 0) {
                return true;
            }
            Wait(POLLHUP);
        } while (!deadline.hasExpired());
        return false;
    }

    int sendError = 0;

private:
    void Wait(short events) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pollfd ready{m_fd, events, 0};
        ::poll(&ready, 1, 5);
    }

    int m_fd;
    bool m_bConnected = false;
};

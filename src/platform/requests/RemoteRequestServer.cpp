#include "RemoteRequestServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>

#include "platform/requests/RequestConnection.h"

namespace platform {
namespace {

// The probe blocks the calling thread, for at most this long.
constexpr int kProbeMilliseconds = 1000;

// Hands each accepted socket on as it is, so that the server reads and writes it itself.
class Listener final : public QLocalServer {
public:
    Listener(std::function<void(int)> onConnection, QObject* parent)
        : QLocalServer(parent), m_onConnection(std::move(onConnection)) {}

protected:
    // The base class is not called, so Qt makes no QLocalSocket and the descriptor belongs to the
    // callback, which has to close it or pass it on.
    void incomingConnection(quintptr descriptor) override {
        m_onConnection(static_cast<int>(descriptor));
    }

private:
    std::function<void(int)> m_onConnection;
};

// No permission bit may be set for group or others: mode 0700 passes, 0750 does not. stat follows
// links, so a linked folder is judged by its target.
bool IsPrivateFolderOfUser(const QString& folder) {
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

// lstat does not follow links, so a link to a socket does not count as one and Listen does not
// remove it.
bool IsSocket(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool PeerIsUser(int descriptor, uid_t user) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == user;
}

// Held while the name is probed, a stale socket removed and the name taken, so that of programs
// starting together none removes the socket another has just made.
class NameLock {
public:
    explicit NameLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)) {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;
    ~NameLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

private:
    int m_fd;
};

// Clears the flag however the request ends.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    ~RunningFlag() { m_flag = false; }

private:
    bool& m_flag;
};

}  // namespace

RemoteRequestServer::RemoteRequestServer(Handler handler, uid_t allowedUser, Limits limits)
    : m_handler(std::move(handler)),
      m_allowedUser(allowedUser),
      m_limits(limits),
      m_pServer(new Listener([this](int descriptor) { OnConnection(descriptor); }, this)) {
    // Set before Listen is called, since the options take effect when the socket is created.
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
}

RemoteRequestServer::~RemoteRequestServer() {
    m_pServer->close();
}

QString RemoteRequestServer::SocketPath(const QString& executableName) {
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(folder) || !IsPrivateFolderOfUser(folder)) {
        return {};
    }
    return folder + '/' + executableName + QStringLiteral(".system");
}

bool RemoteRequestServer::Listen(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const NameLock lock(path + QStringLiteral(".lock"));
    if (IsSocket(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kProbeMilliseconds)) {
            return false;  // the first program owns the name
        }
        if (probe.error() != QLocalSocket::ConnectionRefusedError) {
            return false;
        }
        QFile::remove(path);
    }
    return m_pServer->listen(path);
}

// Another user must not reach the program, though the socket's mode keeps them out too. Past
// the limit a client is told the server is busy; past twice the limit it is closed at once.
void RemoteRequestServer::OnConnection(int descriptor) {
    // No RequestConnection owns the descriptor yet, so a refused peer's socket is closed here
    // directly.
    if (!PeerIsUser(descriptor, m_allowedUser)) {
        ::close(descriptor);
        return;
    }
    // Both counts are taken before the new connection exists. With a limit of 16, the 17th
    // unanswered client is told busy; it is also closed at once if 16 answered ones are still
    // draining. Many draining clients alone do not turn a new one away.
    const bool full = Connections(false) >= m_limits.maxClients;
    const bool overflowing = Connections(true) >= 2 * m_limits.maxClients;
    auto* connection = new RequestConnection(
        descriptor, m_limits.clientTime,
        [this](RequestConnection& client, const std::string& line) { OnRequest(client, line); },
        this);
    if (full) {
        connection->Answer("ERROR busy: too many clients are connected");
        if (overflowing) {
            connection->Close();
        } else {
            connection->Drain();
        }
    }
}

int RemoteRequestServer::Connections(bool answeredToo) const {
    int count = 0;
    // A closed connection stays a child until its deferred deletion runs, so the state has to be
    // checked and not just the number of children.
    for (const RequestConnection* connection : findChildren<RequestConnection*>()) {
        const RequestConnection::State state = connection->CurrentState();
        count += state == RequestConnection::State::Reading ||
                 state == RequestConnection::State::Running ||
                 (answeredToo && state == RequestConnection::State::Draining);
    }
    return count;
}

// Runs the request unless another is running, which happens only while that one waits for the
// user in a nested event loop.
void RemoteRequestServer::OnRequest(RequestConnection& connection, const std::string& line) {
    const Answer answer = [&connection](const std::string& failure) {
        connection.Answer(failure.empty() ? "OK" : "ERROR " + failure);
    };
    if (line.size() > kMaxRequestLength) {
        answer("request too long");
        return;
    }
    if (m_bRunning) {
        answer("busy: another request is being carried out");
        return;
    }
    const std::optional<ExecuteRequest> request = ParseExecuteRequest(line);
    if (!request) {
        connection.Answer(kUnknownRequestReply);
        return;
    }
    const RunningFlag running(m_bRunning);
    answer(m_handler(*request, answer));
}

}  // namespace platform

/*
 * Serves one request per client over a local socket. OnNewConnection admits clients, OnReadyRead
 * takes one line from each and queues it in m_pending, and RunNext parses the lines one by one,
 * calls the handler and sends the reply, which ends the connection. The requestRead property on
 * each socket marks a client that has had its turn, so that neither later input nor the time limit
 * acts on it.
 */
#include "RemoteRequestServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace platform {
namespace {

constexpr int kMaxClients = 16;
constexpr int kClientMilliseconds = 5000;  // a client that says nothing is let go
constexpr int kProbeMilliseconds = 1000;

// No permission bit may be set for the group or others: mode 0700 passes, 0750 does not.
bool IsPrivateFolderOfUser(const QString& folder) {
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

// lstat looks at the path itself, so a symbolic link to a socket does not count as one and Listen
// does not remove it.
bool IsSocket(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The kernel records the peer's user for the connection, so the client cannot state another. A
// failed query counts as a refusal.
bool PeerIsUser(const QLocalSocket& client, uid_t user) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(client.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &length) == 0 &&
           peer.uid == user;
}

}  // namespace

RemoteRequestServer::RemoteRequestServer(Handler handler, uid_t allowedUser)
    : m_handler(std::move(handler)), m_allowedUser(allowedUser), m_pServer(new QLocalServer(this)) {
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    m_pServer->setMaxPendingConnections(kMaxClients);
    connect(m_pServer, &QLocalServer::newConnection, this, &RemoteRequestServer::OnNewConnection);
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
    if (IsSocket(path)) {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kProbeMilliseconds)) {
            return false;  // the first program owns the name
        }
        // Only a refused connection shows that nobody listens there. After any other error, such
        // as a timeout, the owner may just be busy, and its socket is left in place.
        if (probe.error() != QLocalSocket::ConnectionRefusedError) {
            return false;
        }
        QFile::remove(path);
    }
    return m_pServer->listen(path);
}

void RemoteRequestServer::OnNewConnection() {
    while (QLocalSocket* client = m_pServer->nextPendingConnection()) {
        // Another user must not reach the program, though the socket's mode keeps them out too.
        if (!PeerIsUser(*client, m_allowedUser) ||
            m_pServer->findChildren<QLocalSocket*>().size() > kMaxClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        client->setReadBufferSize(static_cast<qint64>(kMaxRequestLength) + 3);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { OnReadyRead(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // With the client as its context, the timer is dropped if the socket is deleted first. A
        // client whose line was read may wait longer, as its request may be queued behind others.
        QTimer::singleShot(kClientMilliseconds, client, [client] {
            if (!client->property("requestRead").toBool()) {
                client->abort();
            }
        });
    }
}

// Reads up to the end of the line, no further, and no more than one request may hold.
void RemoteRequestServer::OnReadyRead(QLocalSocket* client) {
    if (client->property("requestRead").toBool()) {
        return;
    }
    if (!client->canReadLine()) {
        // A full buffer takes in no more bytes, so the end of the line could never arrive.
        if (client->bytesAvailable() >= client->readBufferSize()) {
            Reply(client, "ERROR request too long");
        }
        return;
    }
    QByteArray line = client->readLine(static_cast<qint64>(kMaxRequestLength) + 3);
    client->setProperty("requestRead", true);
    if (!line.endsWith('\n')) {
        Reply(client, "ERROR request too long");
        return;
    }
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    m_pending.push_back({client, line.toStdString()});
    RunNext();
}

// A request may ask a question of the user, and others wait until it has been carried out.
void RemoteRequestServer::RunNext() {
    // A handler that opens a dialog runs an event loop, in which further requests can arrive and
    // call this again. They stay queued until the running one is done.
    if (m_bRunning || m_pending.empty()) {
        return;
    }
    const Pending next = m_pending.front();
    m_pending.pop_front();
    m_bRunning = true;
    std::string reply;
    if (const auto request = ParseExecuteRequest(next.line)) {
        const std::string failure = m_handler(*request);
        reply = failure.empty() ? "OK" : "ERROR " + failure;
    } else {
        reply = "ERROR refused: not a request this program knows";
    }
    m_bRunning = false;
    // The client may have disconnected and been deleted while the handler ran, which sets the
    // QPointer to null. The request has been carried out all the same.
    if (next.client) {
        Reply(next.client, reply);
    }
    // Going through the event loop instead of calling itself keeps the stack flat however long the
    // queue is.
    QTimer::singleShot(0, this, [this] { RunNext(); });
}

void RemoteRequestServer::Reply(QLocalSocket* client, const std::string& reply) {
    client->setProperty("requestRead", true);
    client->write(QByteArray::fromStdString(reply + '\n'));
    // The socket closes only after the reply has been written out, and its disconnected signal
    // then deletes it.
    client->disconnectFromServer();
}

}  // namespace platform

#pragma once

#include <sys/types.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <string>

#include "platform/core/ExecuteRequest.h"

class QLocalServer;
class QLocalSocket;

namespace platform {

// Takes execute requests from other programs of the same user over a local socket: each client
// writes one request line in UTF-8 and reads back "OK", or "ERROR " and the reason.
// Requests are carried out one at a time, in the order they arrive.
class RemoteRequestServer final : public QObject {
    Q_OBJECT

public:
    // Carries out a request; returns the reason it failed, or an empty string.
    using Handler = std::function<std::string(const ExecuteRequest&)>;

    explicit RemoteRequestServer(Handler handler, uid_t allowedUser = ::geteuid());
    ~RemoteRequestServer() override;

    // $XDG_RUNTIME_DIR/<name>.system, or empty when there is no private runtime folder.
    static QString SocketPath(const QString& executableName);

    // Listens at path unless another program answers there; a socket left by a program that
    // ended without removing it is replaced. False when the server does not listen.
    bool Listen(const QString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* client);
    void Reply(QLocalSocket* client, const std::string& reply);
    void RunNext();

    struct Pending {
        QPointer<QLocalSocket> client;
        std::string line;
    };

    Handler m_handler;
    uid_t m_allowedUser;
    QLocalServer* m_pServer;
    std::deque<Pending> m_pending;
    bool m_bRunning = false;  // a request is being carried out
};

}  // namespace platform

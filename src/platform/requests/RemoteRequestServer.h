#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <string>

#include "platform/requests/ExecuteRequest.h"

class QLocalServer;

namespace platform {

class RequestConnection;

// The reply to a line that spells no request this program knows.
inline constexpr const char* kUnknownRequestReply =
    "ERROR refused: not a request this program knows";

struct RequestServerLimits {
    int maxClients = 16;  // clients not yet answered; the next one is told the server is busy
    std::chrono::milliseconds clientTime{5000};  // for the request, then again for the close
};

// Takes execute requests from other programs of the same user over a local socket: each client
// writes one request line in UTF-8 and reads back "OK", or "ERROR " and the reason. A request
// runs only when no other is running: one that comes meanwhile is refused as busy.
class RemoteRequestServer final : public QObject {
    Q_OBJECT

public:
    // Answers the request at once with the reason it failed, or with an empty string for OK;
    // only the first answer counts.
    using Answer = std::function<void(const std::string& failure)>;
    // Carries out a request and returns what it answers; it may answer earlier, before it shows
    // the user anything, so that a client that does not wait still gets its reply.
    using Handler = std::function<std::string(const ExecuteRequest&, const Answer&)>;

    using Limits = RequestServerLimits;

    explicit RemoteRequestServer(Handler handler, uid_t allowedUser = ::geteuid(),
                                 Limits limits = {});
    ~RemoteRequestServer() override;

    // $XDG_RUNTIME_DIR/<name>.system, or empty when there is no private runtime folder.
    static QString SocketPath(const QString& executableName);

    // Listens at path unless another program answers there; a socket left by a program that
    // ended without removing it is replaced. False when the server does not listen.
    bool Listen(const QString& path);

private:
    void OnConnection(int descriptor);
    void OnRequest(RequestConnection& connection, const std::string& line);
    int Connections(bool answeredToo) const;

    Handler m_handler;
    uid_t m_allowedUser;
    Limits m_limits;
    QLocalServer* m_pServer;
    bool m_bRunning = false;  // a request is being carried out
};

}  // namespace platform

#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

class QSocketNotifier;

namespace platform {

// One client of the request server on its own socket. It reads one request line (the end of
// the input ends it too), writes one reply line, and then reads on until the client closes,
// so that the close is orderly whatever the client still writes. It is never deleted while
// its request is being carried out, so a client that goes away meanwhile harms nothing.
class RequestConnection final : public QObject {
    Q_OBJECT

public:
    // Given the request line without its line end, once it is complete or too long to be one.
    using OnRequest = std::function<void(RequestConnection&, const std::string& line)>;
    enum class State { Reading, Running, Draining, Closed };

    // Takes over the connected socket. The request must come within timeLimit, and after the
    // reply the client has as long again to close.
    RequestConnection(int descriptor, std::chrono::milliseconds timeLimit, OnRequest onRequest,
                      QObject* parent);
    ~RequestConnection() override;

    State CurrentState() const { return m_state; }
    // Writes the reply line, its line ends made blanks, unless one was written; a client
    // already gone is ignored.
    void Answer(const std::string& line);
    // After the reply: reads what the client still sends until it closes or time runs out.
    void Drain();
    void Close();

private:
    void OnReadable();
    void ReadRequest();
    void DiscardInput();
    void HandOn(QByteArray line);
    void OnTimeLimit();

    int m_fd;
    std::chrono::milliseconds m_timeLimit;
    OnRequest m_onRequest;
    QSocketNotifier* m_pNotifier;
    QTimer m_deadline;
    QByteArray m_input;
    State m_state = State::Reading;
    bool m_bAnswered = false;
    bool m_bInputEnded = false;  // the client half-closed, closed or reset
};

}  // namespace platform

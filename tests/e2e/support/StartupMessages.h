#pragma once

#include <QString>
#include <QStringList>

struct xcb_connection_t;

namespace e2e {

// The start-up notification messages sent on an X display from now on, as a launcher reads
// them: client messages to the root window, 20 bytes at a time, each sender's pieces put
// together up to the closing NUL.
class StartupMessages {
public:
    explicit StartupMessages(const QString& display);
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;
    ~StartupMessages();

    // The whole messages that have come so far.
    QStringList Received();

private:
    xcb_connection_t* m_pConnection = nullptr;
    unsigned m_begin = 0;
    unsigned m_more = 0;
    QStringList m_messages;
    QByteArray m_partial;
};

}  // namespace e2e

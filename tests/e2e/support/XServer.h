#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "support/VirtualDisplay.h"

struct xcb_connection_t;

namespace e2e {

// A virtual X server of its own (Xvfb on a free display), and a connection to it that reads
// what is on the screen.
class XServer {
public:
    explicit XServer(QSize screen = QSize(1280, 1024));
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // Empty once the server runs; otherwise why it does not.
    const QString& Failure() const {
        return m_server.Failure().isEmpty() ? m_failure : m_server.Failure();
    }
    // The DISPLAY value of the server, such as ":93".
    const QString& Display() const { return m_server.Display(); }
    QSize ScreenSize() const { return m_screenSize; }
    // The screen's pixels in the area, as 32-bit RGB.
    QImage Grab(const QRect& area) const;
    QImage GrabScreen() const { return Grab(QRect(QPoint(0, 0), m_screenSize)); }
    // A window's own pixels (a dialog's, which the screen's copy may not show yet).
    QImage GrabWindow(const QString& window, QSize size) const;

private:
    bool Connect();
    QImage GetImage(unsigned drawable, const QRect& area) const;

    testsupport::VirtualDisplay m_server;
    QString m_failure;
    QSize m_screenSize;
    xcb_connection_t* m_pConnection = nullptr;
    unsigned m_root = 0;
};

}  // namespace e2e

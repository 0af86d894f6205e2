#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

namespace testsupport {

// An X server of the test's own (Xvfb on a display no other server uses), which ends with the
// test process even when that dies.
class VirtualDisplay {
public:
    explicit VirtualDisplay(QSize screen = QSize(1280, 1024));
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // Empty once the server accepts clients; otherwise why it does not.
    const QString& Failure() const { return m_failure; }
    // The DISPLAY value of the server, such as ":93".
    const QString& Display() const { return m_display; }

private:
    QProcess m_process;
    QString m_failure;
    QString m_display;
};

}  // namespace testsupport

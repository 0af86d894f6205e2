/*
 * Starts an Xvfb child process and blocks until it has named its display or failed, so one of the
 * two strings is filled when the constructor returns. The destructor ends the server, by force if
 * it must.
 */
#include "support/VirtualDisplay.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <chrono>
#include <csignal>

namespace testsupport {

namespace {

constexpr std::chrono::seconds kStartTimeout{20};

}  // namespace

VirtualDisplay::VirtualDisplay(QSize screen) {
    // Runs in the child just before Xvfb replaces it. The setting survives that exec, so the
    // server gets SIGTERM even when the destructor never runs.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -displayfd picks a display no other server uses and names it once the server accepts
    // connections.
    m_process.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray announced;
    const QDeadlineTimer deadline(kStartTimeout);
    // The number may arrive in pieces, so only the newline proves it complete.
    while (!announced.contains('\n') && m_process.state() != QProcess::NotRunning &&
           !deadline.hasExpired()) {
        m_process.waitForReadyRead(50);
        announced += m_process.readAllStandardOutput();
    }
    if (!announced.contains('\n')) {
        m_failure = QStringLiteral("Xvfb did not start: ") + m_process.errorString() +
                    QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(announced.trimmed());
}

VirtualDisplay::~VirtualDisplay() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

}  // namespace testsupport

#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <chrono>

namespace platform {

// Shows the wait cursor once the task it lives for has taken longer than the delay, and for as
// long as it lives after that, also when an exception passes. The task polls it as it goes: a
// task that ends within the delay never changes the cursor, nor pays for loading its shape.
class WaitCursor {
public:
    explicit WaitCursor(std::chrono::milliseconds delay) : m_nDelayMs(delay.count()) {
        m_started.start();
    }
    ~WaitCursor() {
        if (m_bShown) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Poll() {
        if (!m_bShown && m_started.elapsed() >= m_nDelayMs) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_bShown = true;
        }
    }

private:
    QElapsedTimer m_started;
    qint64 m_nDelayMs;
    bool m_bShown = false;
};

}  // namespace platform

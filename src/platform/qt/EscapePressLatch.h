#pragma once

#include <QObject>

class QEvent;

namespace platform {

// Remembers an Esc press from the key events that Qt delivers to the application, until taken.
class EscapePressLatch : public QObject {
public:
    // Watches every key event of the application; the application must exist.
    EscapePressLatch();

    // Whether Esc was pressed since the last call; clears the record.
    bool Take();
    // A press already reported by other means: when its key event arrives, it is not latched
    // again. A change of the focus window forgets such presses, whose events came before it.
    void SkipNextDeliveredPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDeliveredPress();

    bool m_pressed = false;
    int m_pressesToSkip = 0;
    // The time stamp of the last press handled: Qt hands one press to the filter several times
    // (shortcut override, then the key press itself, once per widget it propagates to).
    unsigned long m_lastPressTime = 0;
};

}  // namespace platform

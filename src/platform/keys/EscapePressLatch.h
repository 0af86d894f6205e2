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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_pressed = false;
    // The time stamp of the last press handled: Qt hands one press to the filter several times
    // (shortcut override, then the key press itself, once per widget it propagates to).
    unsigned long m_lastPressTime = 0;
};

}  // namespace platform

/*
 * Sets a flag when an Esc press passes through the application's event filter and lets Take read
 * and clear it; the events themselves travel on.
 */
#include "platform/keys/EscapePressLatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform {

namespace {

const QKeyEvent* AsEscapePress(const QEvent* event) {
    // The override counts too: when a shortcut takes the key, no KeyPress follows.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return nullptr;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && !key->isAutoRepeat() ? key : nullptr;
}

}  // namespace

EscapePressLatch::EscapePressLatch() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool EscapePressLatch::Take() {
    const bool pressed = m_pressed;
    m_pressed = false;
    return pressed;
}

bool EscapePressLatch::eventFilter(QObject* watched, QEvent* event) {
    if (const QKeyEvent* press = AsEscapePress(event)) {
        // Synthesised events carry no time stamp; each of them counts.
        if (press->timestamp() == 0 || press->timestamp() != m_lastPressTime) {
            // Of the stamps 500, 500 and 620 the first and third set the flag, even if Take runs
            // in between.
            m_lastPressTime = press->timestamp();
            m_pressed = true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform

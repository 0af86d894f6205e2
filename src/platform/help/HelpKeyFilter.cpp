/*
 * Watches the application's events for F1 in a menu or dialog, closes the open popups and leaves
 * the call of m_onHelp to the event loop.
 */
#include "HelpKeyFilter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace platform {
namespace {

bool IsPlainF1(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    return key->key() == Qt::Key_F1 && (key->modifiers() & held) == 0;
}

bool IsInMenuOrDialog(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr) {
        return false;
    }
    // The enclosing window decides, so F1 in a text field inside a dialog counts as the dialog's.
    const QWidget* window = widget->window();
    return qobject_cast<const QMenu*>(window) != nullptr ||
           qobject_cast<const QDialog*>(window) != nullptr;
}

}  // namespace

HelpKeyFilter::HelpKeyFilter(std::function<void()> onHelp, QObject* parent)
    : QObject(parent), m_onHelp(std::move(onHelp)) {
    qApp->installEventFilter(this);
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsPlainF1(event) || !IsInMenuOrDialog(watched)) {
        return QObject::eventFilter(watched, event);
    }
    // Each close leaves the menu it came from as the active popup; the bound guards a popup
    // that refuses to close.
    constexpr int kMaxOpenMenus = 16;
    for (int i = 0; i < kMaxOpenMenus && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
    }
    // With this as the timer's context, the call is dropped if the filter is destroyed before it
    // runs.
    QTimer::singleShot(0, this, [this] { m_onHelp(); });
    // Taking the key here keeps it from the watched widget and its parents, which could otherwise
    // act on it too.
    return true;
}

}  // namespace platform

#include "FloatingBarReshaper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>

namespace platform {
namespace {

bool IsPressMoveOrRelease(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease;
}

}  // namespace

// The corner may lie on one of the bar's buttons, so the filter watches the bar's children too.
FloatingBarReshaper::FloatingBarReshaper(QToolBar& bar) : QObject(&bar), m_bar(bar) {
    bar.setMouseTracking(true);
    qApp->installEventFilter(this);
}

bool FloatingBarReshaper::IsOnGrip(QPoint point) const {
    return m_bar.isFloating() && point.x() >= m_bar.width() - kGripSize &&
           point.y() >= m_bar.height() - kGripSize;
}

bool FloatingBarReshaper::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (IsPressMoveOrRelease(event->type()) && widget != nullptr && IsOnBar(*widget) &&
        HandleMouse(*widget, *static_cast<const QMouseEvent*>(event))) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool FloatingBarReshaper::IsOnBar(const QWidget& widget) const {
    return &widget == &m_bar || m_bar.isAncestorOf(&widget);
}

bool FloatingBarReshaper::HandleMouse(const QWidget& widget, const QMouseEvent& mouse) {
    const QPoint point = m_bar.mapFromGlobal(mouse.globalPosition().toPoint());
    switch (mouse.type()) {
        case QEvent::MouseButtonPress:
            return StartReshape(mouse, point);
        case QEvent::MouseMove:
            return FollowPointer(widget, point);
        default:
            return EndReshape(mouse);
    }
}

bool FloatingBarReshaper::StartReshape(const QMouseEvent& mouse, QPoint point) {
    if (mouse.button() != Qt::LeftButton || !IsOnGrip(point)) {
        return false;
    }
    m_bReshaping = true;
    m_pressPoint = point;
    return true;
}

// Outside a reshape the bar shows the resizing cursor while the pointer is on its corner.
bool FloatingBarReshaper::FollowPointer(const QWidget& widget, QPoint point) {
    if (m_bReshaping) {
        Reshape(point);
        return true;
    }
    if (&widget == &m_bar) {
        IsOnGrip(point) ? m_bar.setCursor(Qt::SizeFDiagCursor) : m_bar.unsetCursor();
    }
    return false;
}

bool FloatingBarReshaper::EndReshape(const QMouseEvent& mouse) {
    if (!m_bReshaping || mouse.button() != Qt::LeftButton) {
        return false;
    }
    m_bReshaping = false;
    return true;
}

// The bar takes the shape of the way its corner has been pulled: down for a column, right for a
// row.
void FloatingBarReshaper::Reshape(QPoint point) {
    const QPoint pull = point - m_pressPoint;
    if (pull.manhattanLength() < kGripSize) {
        return;
    }
    const Qt::Orientation shape = pull.y() > pull.x() ? Qt::Vertical : Qt::Horizontal;
    if (shape != m_bar.orientation()) {
        m_bar.setOrientation(shape);
        m_bar.adjustSize();
    }
}

}  // namespace platform

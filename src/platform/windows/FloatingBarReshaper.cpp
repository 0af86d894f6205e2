#include "FloatingBarReshaper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>

namespace platform {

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
    const QEvent::Type type = event->type();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
         type != QEvent::MouseButtonRelease) ||
        widget == nullptr || (widget != &m_bar && !m_bar.isAncestorOf(widget))) {
        return QObject::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPoint point = m_bar.mapFromGlobal(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && IsOnGrip(point)) {
        m_bReshaping = true;
        m_pressPoint = point;
        return true;
    }
    if (type == QEvent::MouseMove && m_bReshaping) {
        Reshape(point);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && m_bReshaping && mouse->button() == Qt::LeftButton) {
        m_bReshaping = false;
        return true;
    }
    if (type == QEvent::MouseMove && widget == &m_bar) {
        IsOnGrip(point) ? m_bar.setCursor(Qt::SizeFDiagCursor) : m_bar.unsetCursor();
    }
    return QObject::eventFilter(watched, event);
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

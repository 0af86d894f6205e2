/*
 * Turns arrow clicks and the buddy's Up and Down keys into single steps of a position. Both routes
 * meet in Step, which offers the change through DeltaPos and moves only if the handler leaves
 * result at zero. The range may run either way, so its bounds are put in order before each clamp.
 */
#include "UpDownControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

namespace platform {

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent), m_pUp(MakeArrow(Qt::UpArrow)), m_pDown(MakeArrow(Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
}

QToolButton* UpDownControl::MakeArrow(Qt::ArrowType arrow) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Up") : QStringLiteral("Down"));
    button->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow down repeats clicked, and with it Step.
    button->setAutoRepeat(true);
    connect(button, &QToolButton::clicked, this, [this, arrow] { Step(arrow == Qt::UpArrow); });
    return button;
}

// The arrows share the height, the up arrow taking the odd pixel.
void UpDownControl::resizeEvent(QResizeEvent*) {
    const int upHeight = (height() + 1) / 2;
    m_pUp->setGeometry(0, 0, width(), upHeight);
    m_pDown->setGeometry(0, upHeight, width(), height() - upHeight);
}

void UpDownControl::SetBuddy(QWidget& buddy) {
    // The QPointer turns null when the buddy is destroyed, so a dead widget is not touched here.
    if (m_pBuddy) {
        m_pBuddy->removeEventFilter(this);
    }
    m_pBuddy = &buddy;
    // The control's width must be set beforehand. With a width of 16 and a buddy at x 100, 60
    // wide, the control lands at 100 and the buddy at 116, 44 wide. Each further call narrows the
    // buddy again.
    const QRect area = buddy.geometry();
    setGeometry(area.left(), area.top(), width(), area.height());
    buddy.setGeometry(area.adjusted(width(), 0, 0, 0));
    buddy.installEventFilter(this);
}

void UpDownControl::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
}

void UpDownControl::Step(bool up) {
    // With 0 to 100, up gives +1; with 100 to 0, up gives -1 and down +1.
    const int delta = (up == (m_nUpper >= m_nLower)) ? 1 : -1;
    UpDownNotification notification{m_nPos, delta, 0};
    // The handler answers through the reference, so it must run before emit returns. At a limit
    // the signal is still sent, but the clamp holds the position.
    emit DeltaPos(notification);
    if (notification.result == 0) {
        m_nPos =
            std::clamp(m_nPos + delta, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    }
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up);
            // The key is consumed here, so the buddy does not act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform

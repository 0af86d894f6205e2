#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace platform {

// A step the user asks of an up-down control. A handler that sets result to non-zero keeps the
// control's position where it is.
struct UpDownNotification {
    int iPos = 0;
    int iDelta = 0;
    int result = 0;
};

// Two arrow buttons in one frame, beside an edit box (its buddy). A click on an arrow, or the Up
// or Down key while the buddy has the focus, sends DeltaPos; the control never writes the
// buddy's text: that is the handler's work.
class UpDownControl final : public QWidget {
    Q_OBJECT

public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // Attaches the control to the buddy's left edge: the buddy moves right and narrows by the
    // control's width, and the control takes the buddy's height.
    void SetBuddy(QWidget& buddy);
    // With upper above lower the up arrow gives a positive change; with it below, a negative one.
    void SetRange(int lower, int upper);
    int GetPos() const { return m_nPos; }

signals:
    void DeltaPos(platform::UpDownNotification& notification);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* MakeArrow(Qt::ArrowType arrow);
    // up is the direction of the arrow the user chose.
    void Step(bool up);

    QToolButton* m_pUp;
    QToolButton* m_pDown;
    QPointer<QWidget> m_pBuddy;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};

}  // namespace platform

#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QToolBar;
class QWidget;

namespace platform {

// Lets the user reshape the tool bar while it floats: dragging its bottom-right corner down
// stands the buttons in a column, dragging it to the right lays them out in a row again.
class FloatingBarReshaper final : public QObject {
    Q_OBJECT

public:
    // How close to the corner, in pixels, a press starts a reshape.
    static constexpr int kGripSize = 6;

    explicit FloatingBarReshaper(QToolBar& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOnBar(const QWidget& widget) const;
    bool IsOnGrip(QPoint point) const;
    // Starts, follows and ends a reshape; true for the events that are the reshape's own.
    bool HandleMouse(const QWidget& widget, const QMouseEvent& mouse);
    bool StartReshape(const QMouseEvent& mouse, QPoint point);
    bool FollowPointer(const QWidget& widget, QPoint point);
    bool EndReshape(const QMouseEvent& mouse);
    void Reshape(QPoint point);

    QToolBar& m_bar;
    bool m_bReshaping = false;
    QPoint m_pressPoint;
};

}  // namespace platform

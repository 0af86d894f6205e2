#pragma once

#include <QObject>
#include <QPoint>

class QToolBar;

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
    bool IsOnGrip(QPoint point) const;
    void Reshape(QPoint point);

    QToolBar& m_bar;
    bool m_bReshaping = false;
    QPoint m_pressPoint;
};

}  // namespace platform

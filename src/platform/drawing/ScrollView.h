#pragma once

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QElapsedTimer>
#include <QRect>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DrawSurface.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/WindowSurface.h"

namespace platform {

// A scroll-bar event as the view receives it, before the bar moves.
struct ScrollBarEvent {
    Qt::Orientation orientation = Qt::Vertical;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    int position = 0;  // where the bar is about to move
};

// A scrolling window that keeps its content in an image of the viewport's size. Drawing goes
// to that image through surfaces: the paint surface, whose origin follows the scroll
// position, and the window surface in client coordinates. The screen only ever shows a copy.
class ScrollView : public QAbstractScrollArea, public ScrollLayout, private DamageSink {
    Q_OBJECT

public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // A zero page step becomes a tenth of the total size, a zero line step a tenth of the page.
    void SetScrollSizes(Size total, Size page = {}, Size line = {});
    Size GetTotalSize() const override { return m_total; }
    Point GetScrollPosition() const override;
    Size GetPageSize() const { return m_page; }
    Size GetLineSize() const { return m_line; }

    // Marks the whole window for a repaint with the background erased; the paint runs once
    // the events already queued have been handled.
    void Invalidate();
    // Erases and repaints the whole window before returning.
    void RedrawWindow();
    bool IsPaintPending() const { return m_bInvalid; }
    // Scrolls, as little as it can, until the rectangle in image coordinates is in the window
    // (its top-left part when it is larger). This is not a scroll-bar event.
    void EnsureVisible(const Rect& image);

    // What the window shows, in client coordinates.
    const Bitmap& WindowImage() const { return m_windowImage; }

    // A surface on the window in client coordinates; what is drawn shows once it is released.
    class ClientDC {
    public:
        explicit ClientDC(ScrollView& view);
        ~ClientDC();
        ClientDC(const ClientDC&) = delete;
        ClientDC& operator=(const ClientDC&) = delete;
        DrawSurface& Surface() { return m_surface; }

    private:
        ScrollView& m_view;
        WindowSurface m_surface;
    };

protected:
    // Paints the whole window; the surface's origin follows the scroll position.
    virtual void OnDraw(DrawSurface& dc) = 0;
    virtual void OnLButtonDown(Point) {}
    virtual void OnLButtonUp(Point) {}
    virtual void OnMouseMove(Point) {}
    // Called for scroll-bar and scroll-key events, never for the wheel. Returns whether the
    // view will scroll; the bar then moves.
    virtual bool OnScroll(const ScrollBarEvent& event, bool doScroll);
    // The window was activated or deactivated; the base gives the view the keyboard focus
    // when its window is active.
    virtual void OnActivateView(bool activate);
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Damaged(const Rect& device, bool blockCopy) override;
    bool IsFrameDue() const override;
    void DispatchPaint();
    void PaintNow();
    void PostPaint();
    void EraseBackground();
    void PresentIfDue();
    void Present();
    void UpdateScrollBars();
    void ResizeWindowImage(QSize size);
    void OnScrollBarAction(Qt::Orientation orientation, int action);
    bool IsInClientArea(QPoint point) const;

    Size m_total;
    Size m_page;
    Size m_line;
    Bitmap m_windowImage{0, 0};
    QRect m_unshown;  // changed since the screen last showed the image
    QElapsedTimer m_sinceLastPresent;
    qint64 m_nFrameMs = 16;  // one frame of the display the window is on
    bool m_bInvalid = false;
    bool m_bPaintPosted = false;
    bool m_bPainting = false;
    bool m_bInWheel = false;
};

}  // namespace platform

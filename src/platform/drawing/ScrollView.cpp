#include "ScrollView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "QtImages.h"

namespace platform {
namespace {

const QEvent::Type kPaintDispatch = static_cast<QEvent::Type>(QEvent::registerEventType());

Point ToPoint(const QPointF& position) {
    const QPoint p = position.toPoint();
    return Point{p.x(), p.y()};
}

// Clears a flag however the scope is left.
struct FlagScope {
    // Leaving the scope sets false, not the former value, so scopes on one flag must not nest;
    // DispatchPaint and eventFilter test the flag before they enter one.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& m_flag;
};

}  // namespace

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { OnScrollBarAction(bar->orientation(), action); });
        // Taking hold of the thumb is a scroll-bar event too, even before it moves.
        connect(bar, &QAbstractSlider::sliderPressed, this, [this, bar] {
            OnScrollBarAction(bar->orientation(), QAbstractSlider::SliderMove);
        });
    }
    ResizeWindowImage(viewport()->size());
}

ScrollView::~ScrollView() = default;

void ScrollView::SetScrollSizes(Size total, Size page, Size line) {
    m_total = total;
    // A total height of 2000 with no steps given yields a page of 200 and a line of 20. The line
    // is derived from m_page, so the page has to be set first.
    m_page = Size{page.cx != 0 ? page.cx : total.cx / 10, page.cy != 0 ? page.cy : total.cy / 10};
    m_line = Size{line.cx != 0 ? line.cx : m_page.cx / 10, line.cy != 0 ? line.cy : m_page.cy / 10};
    UpdateScrollBars();
}

Point ScrollView::GetScrollPosition() const {
    return Point{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ScrollView::Invalidate() {
    m_bInvalid = true;
    if (!m_bPainting) {
        PostPaint();
    }
}

void ScrollView::RedrawWindow() {
    // If a paint is running or the window is hidden, DispatchPaint returns without painting and
    // this mark keeps the request. A paint event still queued from before finds nothing invalid
    // and does nothing.
    m_bInvalid = true;
    DispatchPaint();
}

namespace {

// The scroll position, as near to the current one as it can be, that shows first..last.
int ShowingPosition(int current, int first, int last, int windowSide) {
    if (last > current + windowSide) {
        current = last - windowSide;
    }
    return std::min(current, first);
}

}  // namespace

void ScrollView::EnsureVisible(const Rect& image) {
    const QSize client = viewport()->size();
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    horizontal->setValue(
        ShowingPosition(horizontal->value(), image.left, image.right, client.width()));
    vertical->setValue(
        ShowingPosition(vertical->value(), image.top, image.bottom, client.height()));
}

void ScrollView::PostPaint() {
    // Repeated requests share one queued event. event() clears the flag before it dispatches, so a
    // paint that ends invalid can post the next one.
    if (m_bPaintPosted) {
        return;
    }
    m_bPaintPosted = true;
    // Low priority: the paint comes after the input events already waiting.
    QCoreApplication::postEvent(this, new QEvent(kPaintDispatch), Qt::LowEventPriority);
}

void ScrollView::DispatchPaint() {
    // A paint asked for while one runs (its handlers run events) follows when it ends; a hidden
    // window stays invalid until it is shown.
    if (m_bPainting || !m_bInvalid || !isVisible()) {
        return;
    }
    PaintNow();
    // Invalidate posts nothing while m_bPainting is set, so a request made during OnDraw is picked
    // up here.
    if (m_bInvalid) {
        PostPaint();
    }
}

void ScrollView::PaintNow() {
    // Cleared before drawing starts; clearing it afterwards would lose an Invalidate made by
    // OnDraw.
    m_bInvalid = false;
    FlagScope painting(m_bPainting);
    EraseBackground();
    const Point scroll = GetScrollPosition();
    // Scrolled to y = 200, the origin is -200, so row 250 of the content falls on row 50 of the
    // window.
    WindowSurface paintSurface(m_windowImage, Point{-scroll.x, -scroll.y}, *this);
    const QScreen* display = screen();
    const qreal hertz = display != nullptr ? std::max<qreal>(display->refreshRate(), 1.0) : 60.0;
    // 60 Hz gives 16 ms, as the fraction is cut off; the floor of 1 Hz above rules out a division
    // by zero.
    m_nFrameMs = static_cast<qint64>(1000.0 / hertz);
    m_sinceLastPresent.start();
    OnDraw(paintSurface);
    Present();
}

void ScrollView::EraseBackground() {
    const QColor background = viewport()->palette().color(viewport()->backgroundRole());
    m_windowImage.FillRect(m_windowImage.Bounds(), FromQColor(background));
    // The erase is only recorded, not shown, so the background reaches the screen together with
    // whatever is drawn before the first present.
    m_unshown = viewport()->rect();
}

void ScrollView::Damaged(const Rect& device, bool blockCopy) {
    const QRect changed(device.left, device.top, device.Width(), device.Height());
    // The union of two QRects is their bounding rectangle, so distant changes also repaint the
    // area between them, which costs only extra copying.
    m_unshown |= changed.intersected(viewport()->rect());
    if (blockCopy && m_bPainting) {
        PresentIfDue();
    }
}

// While a paint runs, the screen shows its progress at most once per frame of the display.
bool ScrollView::IsFrameDue() const {
    return !m_bPainting || m_sinceLastPresent.elapsed() >= m_nFrameMs;
}

void ScrollView::PresentIfDue() {
    if (IsFrameDue()) {
        Present();
    }
}

void ScrollView::Present() {
    if (!m_unshown.isEmpty()) {
        // repaint runs paintEvent at once instead of through the event queue, so progress shows
        // while OnDraw still occupies the thread.
        viewport()->repaint(m_unshown);
        m_unshown = QRect();
    }
    // Restarting after the copy leaves a full frame's time for drawing, however long the copy
    // took.
    m_sinceLastPresent.restart();
}

ScrollView::ClientDC::ClientDC(ScrollView& view)
    : m_view(view), m_surface(view.m_windowImage, Point{}, view) {}

ScrollView::ClientDC::~ClientDC() {
    // update only queues a repaint. During a paint the damage is kept as well, so that the next
    // Present shows it without waiting for the event loop.
    m_view.viewport()->update(m_view.m_unshown);
    if (!m_view.m_bPainting) {
        m_view.m_unshown = QRect();
    }
}

void ScrollView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    // Until a resize reaches the image, it can be smaller than the window.
    if (!QRect(0, 0, m_windowImage.Width(), m_windowImage.Height()).contains(area)) {
        painter.fillRect(area, viewport()->palette().color(viewport()->backgroundRole()));
    }
    painter.drawImage(area.topLeft(), ImageOver(m_windowImage), area);
    // The screen has just been given the window's image: the next frame is due a frame from
    // now, also where the paint came from the display (a window shown, or made larger).
    m_sinceLastPresent.restart();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // Qt shows or hides the bars on a queued call, which resizes the viewport again: taken now,
    // the window image is made once, at the size the window keeps.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    ResizeWindowImage(viewport()->size());
    Invalidate();
}

void ScrollView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    Invalidate();
}

// Keeps what the window showed while the next paint is waiting, white beside and below it.
// Each pixel is written once: a window as large as the screen has tens of megabytes of them.
void ScrollView::ResizeWindowImage(QSize size) {
    if (size.width() == m_windowImage.Width() && size.height() == m_windowImage.Height()) {
        return;
    }
    Bitmap resized(size.width(), size.height(), Bitmap::Unfilled{});
    const int keptWidth = std::min(resized.Width(), m_windowImage.Width());
    const int keptHeight = std::min(resized.Height(), m_windowImage.Height());
    BitmapSurface(resized).BitBlt(Rect{0, 0, keptWidth, keptHeight}, m_windowImage, Point{});
    resized.FillRect(Rect{keptWidth, 0, resized.Width(), keptHeight}, kWhite);
    resized.FillRect(Rect{0, keptHeight, resized.Width(), resized.Height()}, kWhite);
    m_windowImage = std::move(resized);
    m_unshown = QRect();
}

// An image that fits the window without scroll bars needs none, even while they still show.
void ScrollView::UpdateScrollBars() {
    const QSize most = maximumViewportSize();
    const bool fits = m_total.cx <= most.width() && m_total.cy <= most.height();
    const QSize client = fits ? most : viewport()->size();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_total.cx - client.width()));
    horizontal->setPageStep(m_page.cx);
    horizontal->setSingleStep(m_line.cx);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, m_total.cy - client.height()));
    vertical->setPageStep(m_page.cy);
    vertical->setSingleStep(m_line.cy);
}

void ScrollView::scrollContentsBy(int, int) {
    // The distances are not needed: no pixels are moved, the whole window is drawn again at the
    // new position.
    Invalidate();
}

bool ScrollView::OnScroll(const ScrollBarEvent& event, bool doScroll) {
    const QScrollBar* bar =
        event.orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // At the end of the range a further step leaves the position equal to the value, and the
    // answer is false.
    return doScroll && event.position != bar->value();
}

void ScrollView::OnScrollBarAction(Qt::Orientation orientation, int action) {
    if (m_bInWheel) {
        return;
    }
    const QScrollBar* bar =
        orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // While actionTriggered is emitted, sliderPosition() already holds the target and value()
    // still the old position.
    OnScroll(ScrollBarEvent{orientation, static_cast<QAbstractSlider::SliderAction>(action),
                            bar->sliderPosition()},
             true);
}

// The wheel scrolls through the bars too; marking it keeps it away from OnScroll.
bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
    const bool isBar = watched == horizontalScrollBar() || watched == verticalScrollBar();
    if (isBar && event->type() == QEvent::Wheel && !m_bInWheel) {
        FlagScope wheel(m_bInWheel);
        // Sending the event again from here lets the flag cover all of the bar's handling. The
        // nested call finds the flag set and passes the event on; returning true below stops the
        // first delivery, which would scroll a second time.
        QCoreApplication::sendEvent(watched, event);
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool ScrollView::IsInClientArea(QPoint point) const {
    return viewport()->rect().contains(point);
}

// The view does not capture the mouse: what happens outside the window does not reach it.
void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    OnLButtonDown(ToPoint(event->position()));
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending moves and releases to the pressed widget when the pointer leaves it, hence
    // the test. OnLButtonDown is therefore not always followed by OnLButtonUp.
    if (event->button() != Qt::LeftButton || !IsInClientArea(event->position().toPoint())) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    OnLButtonUp(ToPoint(event->position()));
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!IsInClientArea(event->position().toPoint())) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    OnMouseMove(ToPoint(event->position()));
    event->accept();
}

void ScrollView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    OnSetFocus();
}

void ScrollView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    OnKillFocus();
}

void ScrollView::OnActivateView(bool activate) {
    if (activate && isActiveWindow()) {
        setFocus(Qt::ActiveWindowFocusReason);
    }
}

// Qt tells only the top-level window of an activation change, but passes its window activation
// and deactivation on to every visible child: the view hears of it also inside a main window.
bool ScrollView::event(QEvent* event) {
    if (event->type() == kPaintDispatch) {
        m_bPaintPosted = false;
        DispatchPaint();
        return true;
    }
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        OnActivateView(event->type() == QEvent::WindowActivate);
    }
    return handled;
}

}  // namespace platform

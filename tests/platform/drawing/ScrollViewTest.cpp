/*
 * Drives a ScrollView through Qt events and direct calls, and checks its step sizes, painting,
 * scrolling, mouse routing and activation. RecordingView overrides the handlers and stores what
 * reaches them. The fixture shows one such view over a 2000 by 2000 image and lets its first paint
 * finish, so a test can compare later draw counts with a settled one. Paint results are read back
 * from WindowImage or from a grab of the viewport, and effects that arrive through the event loop
 * are waited for.
 */
#include "platform/drawing/ScrollView.h"
#include "support/QtWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// Red and blue differ, so swapped channels would fail the pixel checks.
constexpr platform::Colour kMark = platform::MakeColour(200, 10, 20);

// Paints a mark at image point (5, 5) and records what reaches the handlers.
class RecordingView : public platform::ScrollView {
public:
    RecordingView() { resize(300, 240); }

    // Runs inside OnDraw, after the mark is painted and while m_bInDraw is still set; left empty,
    // it is skipped.
    std::function<void(platform::DrawSurface&)> duringDraw;
    int draws = 0;
    int nestedDraws = 0;
    std::vector<Point> presses, releases, moves;
    std::vector<platform::ScrollBarEvent> scrolls;
    // Starts at a value no scroll position takes, so a call that never came cannot pass for one
    // made at (0, 0).
    Point scrollAtScrollCall{-1, -1};
    std::vector<bool> activations;

protected:
    void OnDraw(platform::DrawSurface& dc) override {
        // Read before it is set: the flag is true here only when an earlier OnDraw has not
        // returned yet.
        nestedDraws += m_bInDraw ? 1 : 0;
        m_bInDraw = true;
        ++draws;
        dc.FillSolidRect(Rect{5, 5, 6, 6}, kMark);
        if (duringDraw) {
            duringDraw(dc);
        }
        m_bInDraw = false;
    }
    void OnLButtonDown(Point p) override { presses.push_back(p); }
    void OnLButtonUp(Point p) override { releases.push_back(p); }
    void OnMouseMove(Point p) override { moves.push_back(p); }
    bool OnScroll(const platform::ScrollBarEvent& event, bool doScroll) override {
        scrolls.push_back(event);
        // Taken before the base class handles the event, so it shows where the view stood when the
        // call came.
        scrollAtScrollCall = GetScrollPosition();
        return ScrollView::OnScroll(event, doScroll);
    }
    void OnActivateView(bool activate) override {
        activations.push_back(activate);
        ScrollView::OnActivateView(activate);
    }

private:
    bool m_bInDraw = false;
};

class ScrollViewTest : public ::testing::Test {
protected:
    // Without the wait for pending paints, a late first paint would be counted in a test's own
    // draws. The checks are EXPECT because googletest's fatal assertions cannot be used in a
    // constructor.
    ScrollViewTest() {
        view.SetScrollSizes(Size{2000, 2000});
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EVENTUALLY(!view.IsPaintPending());
    }

    QWidget* Client() { return view.viewport(); }

    RecordingView view;
};

TEST(ScrollViewSizes, ZeroStepsBecomeATenthOfTheTotalAndOfThePage) {
    // Each tenth is rounded down: 1999 gives a page of 199 and a line of 19, and 150 gives 15 and
    // 1.
    const struct {
        int total, page, line;
    } cases[] = {{100, 10, 1}, {150, 15, 1}, {2000, 200, 20}, {1999, 199, 19}};
    RecordingView view;
    for (const auto& c : cases) {
        view.SetScrollSizes(Size{c.total, c.total});
        EXPECT_EQ(view.GetTotalSize(), (Size{c.total, c.total}));
        EXPECT_EQ(view.GetPageSize(), (Size{c.page, c.page})) << c.total;
        EXPECT_EQ(view.GetLineSize(), (Size{c.line, c.line})) << c.total;
        EXPECT_EQ(view.verticalScrollBar()->pageStep(), c.page);
        EXPECT_EQ(view.horizontalScrollBar()->singleStep(), c.line);
    }
    // Zeros are filled in for each direction by itself: the width keeps its page of 50 and gets a
    // line of 50 / 10 = 5, while the height gets a page of 300 / 10 = 30 and keeps its line of 7.
    view.SetScrollSizes(Size{400, 300}, Size{50, 0}, Size{0, 7});
    EXPECT_EQ(view.GetPageSize(), (Size{50, 30}));
    EXPECT_EQ(view.GetLineSize(), (Size{5, 7}));
}

// Grown past the image, the window loses its bars at once, and its image is made once, at the
// size the window keeps: a window as large as the screen has tens of megabytes of pixels.
TEST(ScrollViewResize, GrowingPastTheImageHidesTheBarsBeforeTheWindowImageIsMade) {
    QWidget window;
    window.resize(400, 400);
    auto* const view = new RecordingView;
    // The window now owns the view and deletes it when the test ends.
    view->setParent(&window);
    view->SetScrollSizes(Size{250, 250});
    view->resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());

    // The test runs no event loop between this resize and the checks, so nothing may be left to a
    // later event.
    view->resize(380, 380);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->WindowImage().Width(), view->viewport()->width());
    EXPECT_EQ(view->WindowImage().Height(), view->viewport()->height());
}

TEST_F(ScrollViewTest, InvalidatePaintsLaterAndRedrawPaintsBeforeReturning) {
    const int before = view.draws;
    view.Invalidate();
    view.Invalidate();
    EXPECT_EQ(view.draws, before);
    ASSERT_EVENTUALLY((view.draws) == (before + 1));
    // A second queued paint would run here and raise the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.draws, before + 1);  // the two requests made one paint

    view.RedrawWindow();
    EXPECT_EQ(view.draws, before + 2);
}

TEST_F(ScrollViewTest, PaintErasesAndDrawsAtTheScrollPositionAndTheScreenShowsIt) {
    // Scrolled by (2, 3), image point (5, 5) lands on window pixel (5 - 2, 5 - 3) = (3, 2). A
    // paint that ignored the scroll position would leave the mark at (5, 5).
    view.horizontalScrollBar()->setValue(2);
    view.verticalScrollBar()->setValue(3);
    view.RedrawWindow();
    const platform::Bitmap& image = view.WindowImage();
    EXPECT_EQ(image.GetPixel(3, 2), kMark);
    EXPECT_NE(image.GetPixel(5, 5), kMark);
    const QColor background = Client()->palette().color(Client()->backgroundRole());
    EXPECT_EQ(image.GetPixel(100, 100),
              platform::MakeColour(background.red(), background.green(), background.blue()));

    const QImage shown = Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(3, 2), platform::ToPixelWord(kMark));
}

TEST_F(ScrollViewTest, PaintsAskedForDuringAPaintFollowItInsteadOfNesting) {
    // Limits the requests to the first draw; otherwise each paint would ask for another without
    // end.
    bool again = true;
    view.duringDraw = [&](platform::DrawSurface&) {
        // Gives queued paint events a chance to run inside the draw, which nestedDraws would
        // reveal.
        QCoreApplication::processEvents();
        if (again) {
            again = false;
            view.RedrawWindow();
            view.Invalidate();
        }
    };
    const int before = view.draws;
    view.RedrawWindow();
    EXPECT_EQ(view.draws, before + 1);
    // The inner RedrawWindow and Invalidate are both put off, and together they make one further
    // paint.
    ASSERT_EVENTUALLY((view.draws) == (before + 2));
    EXPECT_EQ(view.nestedDraws, 0);
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False lets the event go on to the widget, so counting does not stop the paint.
        return false;
    }
    int paints = 0;
};

TEST_F(ScrollViewTest, BlockCopiesReachTheScreenWhileThePaintRuns) {
    PaintCounter counter;
    Client()->installEventFilter(&counter);
    const platform::Bitmap column(1, 200);
    int paintsDuringDraw = 0;
    view.duringDraw = [&](platform::DrawSurface& dc) {
        QElapsedTimer deadline;
        deadline.start();
        // Copies column after column until a paint event arrives; the five-second limit turns a
        // missing one into a failure instead of a hang.
        for (int x = 0; counter.paints == 0 && deadline.elapsed() < 5000; x = (x + 1) % 200) {
            dc.BitBlt(Rect{x, 0, x + 1, 200}, column, Point{});
        }
        // Saved while the draw is still running, since a paint that comes after it would raise the
        // counter too.
        paintsDuringDraw = counter.paints;
    };
    view.RedrawWindow();
    EXPECT_GT(paintsDuringDraw, 0);
}

TEST_F(ScrollViewTest, HiddenWindowPaintsWhenShownAgain) {
    view.hide();
    const int before = view.draws;
    view.RedrawWindow();
    EXPECT_EQ(view.draws, before);
    view.show();
    ASSERT_EVENTUALLY((view.draws) == (before + 1));
}

TEST_F(ScrollViewTest, ScrollBarEventsReachOnScrollBeforeTheViewMoves) {
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The slider stands at the top, so a click near the lower end falls in the groove below it and
    // asks for one page step.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    ASSERT_EQ(view.scrolls.size(), 1u);
    EXPECT_EQ(view.scrolls[0].orientation, Qt::Vertical);
    EXPECT_EQ(view.scrolls[0].action, QAbstractSlider::SliderPageStepAdd);
    // The event carries the new position, 0 plus the page of 2000 / 10 = 200, while the view
    // itself is still at 0.
    EXPECT_EQ(view.scrolls[0].position, 200);
    EXPECT_EQ(view.scrollAtScrollCall, (Point{0, 0}));
    EXPECT_EQ(view.GetScrollPosition(), (Point{0, 200}));
}

TEST_F(ScrollViewTest, TheWheelScrollsWithoutOnScroll) {
    QWheelEvent wheel(QPointF(50, 50), Client()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client(), &wheel);
    EXPECT_GT(view.GetScrollPosition().y, 0);
    EXPECT_TRUE(view.scrolls.empty());

    // The wheel over the bar itself must bypass OnScroll too, although it moves the same bar.
    QWheelEvent onBar(QPointF(5, 50), view.verticalScrollBar()->mapToGlobal(QPointF(5, 50)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    const int before = view.GetScrollPosition().y;
    QApplication::sendEvent(view.verticalScrollBar(), &onBar);
    EXPECT_GT(view.GetScrollPosition().y, before);
    EXPECT_TRUE(view.scrolls.empty());
}

TEST_F(ScrollViewTest, OnlyMouseEventsInsideTheClientAreaReachTheView) {
    QTest::mousePress(Client(), Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(Client(), QPoint(30, 40));
    QTest::mouseMove(Client(), QPoint(-20, 40));
    // A release outside the client area is dropped, so a press is not certain to be followed by
    // OnLButtonUp.
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, QPoint(-20, 40));
    QTest::mouseMove(Client(), QPoint(50, 60));
    QTest::mouseClick(Client(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(view.presses, (std::vector<Point>{{10, 20}}));
    EXPECT_EQ(view.moves, (std::vector<Point>{{30, 40}, {50, 60}}));
    EXPECT_TRUE(view.releases.empty());

    QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_EQ(view.releases, (std::vector<Point>{{7, 8}}));
}

TEST_F(ScrollViewTest, ClientSurfaceDrawsInClientCoordinatesAndShowsOnRelease) {
    view.horizontalScrollBar()->setValue(40);
    view.RedrawWindow();
    // A copy, not a reference, because the surface draws into the window image that is compared
    // with it.
    const platform::Bitmap before = view.WindowImage();
    {
        platform::ScrollView::ClientDC dc(view);
        dc.Surface().DrawFocusRect(Rect{10, 10, 20, 20});
    }
    EXPECT_NE(view.WindowImage(), before);
    ASSERT_EVENTUALLY(
        Client()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(10, 10) ==
        view.WindowImage().Row(10)[10]);
    {
        // Drawing the same focus rectangle again inverts the same pixels back, which restores the
        // image exactly.
        platform::ScrollView::ClientDC dc(view);
        dc.Surface().DrawFocusRect(Rect{10, 10, 20, 20});
    }
    EXPECT_EQ(view.WindowImage(), before);
}

TEST_F(ScrollViewTest, ActivationChangesReachOnActivateView) {
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Showing the windows may already have recorded changes; only those from here on count.
    view.activations.clear();
    QApplication::setActiveWindow(&view);
    // The emptiness check comes first because back() on an empty vector is undefined; the later
    // wait can rely on an entry being there.
    ASSERT_EVENTUALLY(!view.activations.empty() && view.activations.back());
    QApplication::setActiveWindow(&other);
    ASSERT_EVENTUALLY(!view.activations.back());
}

}  // namespace

/*
 * Drives a scrolling Mandelbrot view with simulated mouse, wheel, focus and command input, then
 * checks its selection square, its cached image, the pixels in its window and the document behind
 * it. The tests share the fixture's view, document and scripted key source. A press sets an
 * anchor, moves stretch a square from it, and zooming turns that square into a new region on the
 * document's stack, which drops the cached image until a later paint renders it again. Checks made
 * straight after an input therefore see the state before that render, while ASSERT_EVENTUALLY
 * waits for what arrives through the event loop. Selection edges are inclusive and count in image
 * pixels, not window pixels.
 */
#include <QAccessible>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ViewSupport.h"
#include "model/CommandIds.h"
#include "model/Precision.h"
#include "platform/commands/CommandRouter.h"
#include "support/ModelSupport.h"
#include "support/QtWait.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;
using viewsupport::ViewTest;

// The enabled state of the three commands, compared as one value so that a single expectation also
// catches a command that changed when it should not have.
struct Enabling {
    bool zoomIn, zoomOut, copy;
    bool operator==(const Enabling&) const = default;
};

class TessaronView : public ViewTest {
protected:
    // The initialiser fills the fields by position, so the calls must stay in the order in which
    // Enabling declares them.
    Enabling Commands() const {
        return {view.OnUpdateZoomIn(), view.OnUpdateZoomOut(), view.OnUpdateEditCopy()};
    }
};

TEST_F(TessaronView, CommandsFollowTheSelectionTheStackAndTheCachedImage) {
    // Nothing has been painted yet, so there is no image to copy, and one region leaves nothing to
    // zoom out to.
    EXPECT_EQ(Commands(), (Enabling{false, false, false}));
    ShowAndPaint();
    EXPECT_EQ(Commands(), (Enabling{false, false, true}));
    EXPECT_EQ(view.WindowImage().GetPixel(0, 0), view.GetCachedImage()->GetPixel(0, 0));
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());

    Drag({10, 20}, {60, 40});
    EXPECT_EQ(Commands(), (Enabling{true, false, true}));
    view.OnZoomIn();
    // Zooming in used up the square, put a second region on the stack and dropped the image. Copy
    // comes back only once the new region has been rendered, which the next wait allows for.
    EXPECT_EQ(Commands(), (Enabling{false, true, false}));
    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr);
    EXPECT_EQ(Commands(), (Enabling{false, true, true}));
    view.OnZoomOut();
    // Back at one region, and the image is dropped again, so Copy is disabled here too.
    EXPECT_EQ(Commands(), (Enabling{false, false, false}));
    EXPECT_EQ(document.GetRegionCount(), 1);
}

TEST_F(TessaronView, APressAnchorsWithoutASquareAndRepaintsAtOnce) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    Press({30, 40});
    // A bare anchor has zero right and bottom edges. With the anchor at 30, 40 they lie before the
    // left and top ones, so the selection is not valid and Zoom In stays disabled.
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{30, 40, 0, 0}));
    EXPECT_TRUE(view.IsTracking());
    EXPECT_FALSE(view.OnUpdateZoomIn());
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());  // the old outline is gone
}

TEST_F(TessaronView, DraggingDrawsOnlyTheCurrentSquareAndReleasingKeepsIt) {
    ShowAndPaint();
    Press({10, 20});
    // The path grows a square of side 20, turns up and to the left of the anchor, returns to the
    // anchor itself and ends at 90, 50. An outline left behind by an earlier step would show up in
    // the window comparison below.
    for (QPoint p : {QPoint(30, 30), QPoint(5, 5), QPoint(10, 20), QPoint(90, 50)}) {
        Move(p);
    }
    // The side is the larger of the two distances: 90 - 10 = 80 against 50 - 20 = 30. The edges
    // are inclusive, so the right one is 10 + 80 - 1 = 89 and the bottom one 20 + 80 - 1 = 99.
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{10, 20, 89, 99}));
    EXPECT_EQ(view.WindowImage(), ExpectedWindow(Rect{10, 20, 89, 99}));
    Release({90, 50});
    EXPECT_FALSE(view.IsTracking());
    Move({40, 40});
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{10, 20, 89, 99}));

    // The erase of the next drag's first move leaves the image as it was.
    Press({50, 50});
    Move({40, 40});
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());
    EXPECT_FALSE(view.OnUpdateZoomIn());  // up and to the left: inverted
}

TEST_F(TessaronView, WhenScrolledTheSquareIsAnchoredInTheImageAndDrawnUnderThePointer) {
    SetResolution(400);
    ShowAndPaint();
    view.horizontalScrollBar()->setValue(30);
    view.verticalScrollBar()->setValue(50);
    // Scrolling leaves a paint pending. It has to finish first, or the window comparisons below
    // could read pixels from before the scroll.
    ASSERT_EVENTUALLY(!view.IsPaintPending());
    Press({10, 20});
    // The anchor is the window point plus the scroll position: 10 + 30 = 40 and 20 + 50 = 70.
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{40, 70, 0, 0}));
    Move({40, 40});
    const Rect square{40, 70, 69, 99};
    EXPECT_EQ(view.GetSelection().Edges(), square);
    const platform::Bitmap dragged = view.WindowImage();
    EXPECT_EQ(dragged, ExpectedWindow(square));
    // Window pixel 10, 20 shows image pixel 40, 70, a corner of the square. It must differ from
    // the cache, which proves that the outline really is on screen and is not drawn into the
    // cached image.
    EXPECT_NE(dragged.GetPixel(10, 20), view.GetCachedImage()->GetPixel(40, 70));

    view.RedrawWindow();  // as after the window was covered
    EXPECT_EQ(view.WindowImage(), dragged);
    Move({20, 25});
    EXPECT_EQ(view.WindowImage(), ExpectedWindow(Rect{40, 70, 49, 79}));
}

TEST_F(TessaronView, AReleaseOutsideLeavesTrackingOnAndTheSquareFollowsThePointerBack) {
    ShowAndPaint();
    Press({10, 10});
    Move({50, 50});
    Release({-30, 50});
    EXPECT_TRUE(view.IsTracking());
    QTest::mouseMove(Client(), QPoint(30, 70));  // no button held
    // The anchor is still 10, 10, and the pointer is 20 across and 60 down from it, so the side is
    // 60 and the inclusive edges end at 69.
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{10, 10, 69, 69}));
    Release({30, 70});
    EXPECT_FALSE(view.IsTracking());
}

// Whatever drops the square under a held button ends the drag: moving on and releasing make
// no square from the emptied anchor, and Zoom In stays disabled until a new press.
TEST_F(TessaronView, ADragWhoseSquareIsDroppedEndsWithIt) {
    QWidget other;
    const std::vector<std::pair<const char*, std::function<void()>>> droppers{
        {"a document opened", [&] { document.SendInitialUpdate(); }},
        {"an update", [&] { document.UpdateAllViews(nullptr); }},
        {"an activation change",
         [&] {
             other.show();
             // A failed ASSERT inside a lambda returns from the lambda only; the test body goes on
             // after the call.
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
             QApplication::setActiveWindow(&other);
         }},
    };
    ShowAndPaint();
    int press = 10;  // a new place each time, so that no press makes a double click
    for (const auto& [name, drop] : droppers) {
        SCOPED_TRACE(name);
        QApplication::setActiveWindow(&view);
        ASSERT_EVENTUALLY(view.isActiveWindow());
        Press({press, press});
        Move({press + 30, press + 30});
        press += 20;
        ASSERT_TRUE(view.GetSelection().IsValid());
        drop();
        // The activation change arrives through the event loop, so the emptied selection is waited
        // for. The first two droppers act within the call.
        ASSERT_EVENTUALLY(view.GetSelection().Edges() == Rect{});
        EXPECT_FALSE(view.IsTracking());
        Move({90, 95});
        Release({90, 95});
        EXPECT_EQ(view.GetSelection().Edges(), Rect{});
        EXPECT_FALSE(view.OnUpdateZoomIn());
        // Let the dropped image be rendered again before the next round, so that each dropper
        // starts from a settled view.
        ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr && !view.IsPaintPending());
    }
}

TEST_F(TessaronView, ZoomInPushesTheRegionUnderTheSquareAndRendersIt) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    const Rect square = view.GetSelection().Edges();
    // A second document with the same profile works out the wanted region from the same square.
    // The square is saved beforehand because OnZoomIn empties the selection.
    CTessaronDoc expected(profile);
    expected.ZoomIn(square, view);

    view.OnZoomIn();
    ASSERT_EQ(document.GetRegionCount(), 2);
    CStackItem pushed, wanted;
    document.GetCurrentRegion(pushed);
    expected.GetCurrentRegion(wanted);
    EXPECT_TRUE(SameBits(pushed, wanted));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(view.GetSelection().Edges(), Rect{});
    EXPECT_EQ(view.GetCachedImage(), nullptr);

    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr);
    EXPECT_EQ(*view.GetCachedImage(), viewsupport::RenderedImage(wanted, 100));
    ASSERT_EVENTUALLY(!view.IsPaintPending());
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());
}

TEST_F(TessaronView, TheWaitCursorShowsWhileTheImageIsDrawnAndGoesAfterwards) {
    std::vector<Qt::CursorShape> shapes;
    keys.onQuery = [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapes.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    };
    ShowAndPaint();
    // The hook refers to a local vector that ends with this test body, so it must be removed
    // before any later key query could call it.
    keys.onQuery = nullptr;
    // The render reads Esc once at its start, and then before each of the 100 columns, after
    // the wait cursor's poll.
    EXPECT_GE(std::count(shapes.begin(), shapes.end(), Qt::WaitCursor), 100);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A screen reader names the image and hears the region, the size and how far the drawing came.
TEST_F(TessaronView, ScreenReadersHearTheRegionTheSizeAndTheDrawing) {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->text(QAccessible::Name), "Mandelbrot set image");
    const QString region = "Region left -2, top -1.25, side 2.5; 100 by 100 pixels; ";
    QString during;
    keys.onQuery = [&] {
        if (during.isEmpty()) {
            // Only the first non-empty description is kept, which is the one heard while the
            // drawing is still going on.
            during = image->text(QAccessible::Description);
        }
    };
    ShowAndPaint();
    EXPECT_EQ(during, region + "drawing under way.");
    EXPECT_EQ(image->text(QAccessible::Description), region + "drawn.");

    keys.onQuery = {};
    // The count is relative to the queries made so far. The 42nd from here falls inside the
    // render, after its first column and before its last, so the test asks for a range and not for
    // an exact column.
    keys.pressAtQuery = keys.queries + 42;
    document.UpdateAllViews(nullptr);
    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr && !view.IsPaintPending());
    const QRegularExpressionMatch stopped =
        QRegularExpression(QRegularExpression::escape(region) +
                           "drawing stopped after (\\d+) of 100 columns\\.")
            .match(image->text(QAccessible::Description));
    ASSERT_TRUE(stopped.hasMatch()) << image->text(QAccessible::Description).toStdString();
    EXPECT_GT(stopped.captured(1).toInt(), 0);
    EXPECT_LT(stopped.captured(1).toInt(), 100);
}

TEST_F(TessaronView, ZoomOutWithOneRegionDoesNothing) {
    ShowAndPaint();
    const platform::Bitmap* cache = view.GetCachedImage();
    view.OnZoomOut();
    EXPECT_EQ(document.GetRegionCount(), 1);
    EXPECT_FALSE(document.IsModified());
    // Comparing the address shows that the cached image was not dropped, where a comparison of
    // pixels would need an image to exist.
    EXPECT_EQ(view.GetCachedImage(), cache);
}

TEST_F(TessaronView, CopyPlacesTheWholeCachedImageWithoutTheOutline) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    view.OnEditCopy();
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(100, 100));
    const platform::Bitmap& cache = *view.GetCachedImage();
    for (int y = 0; y < 100; ++y) {
        ASSERT_EQ(std::memcmp(copied.constScanLine(y), cache.Row(y), 400), 0) << y;
    }
}

TEST_F(TessaronView, AnEscapedRenderIsCopiedWithItsUnrenderedPartWhite) {
    keys.pressAtQuery = keys.queries + 42;
    ShowAndPaint();
    view.OnEditCopy();
    const QImage copied = QGuiApplication::clipboard()->image();
    int firstWhiteColumn = 100;
    // Walks left from the right edge along row 50 while the pixels are white. If columns 41 to 99
    // are white, it stops at 41. The bound is tested first, so column -1 is never read.
    while (firstWhiteColumn > 0 && copied.pixel(firstWhiteColumn - 1, 50) == qRgb(255, 255, 255)) {
        --firstWhiteColumn;
    }
    EXPECT_GT(firstWhiteColumn, 0);
    EXPECT_LT(firstWhiteColumn, 100);
    for (int y = 0; y < 100; ++y) {
        ASSERT_EQ(copied.pixel(99, y), qRgb(255, 255, 255));
    }
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());
}

// A large render reaches the window over several frames; at its end, or at Esc, the window
// shows exactly the cached image.
TEST_F(TessaronView, TheWindowShowsTheCachedImageAfterARenderOverManyFrames) {
    view.resize(700, 700);
    for (const std::optional<int> escAfter : {std::optional<int>(), std::optional<int>(450)}) {
        SCOPED_TRACE(escAfter ? "Esc after 450 columns" : "a full render");
        keys.pressAtQuery.reset();
        if (escAfter) {
            // The extra 1 stands for the read at the start of the render; the other 450 come one
            // before each column.
            keys.pressAtQuery = keys.queries + 1 + *escAfter;
        }
        SetResolution(2000);
        ShowAndPaint();
        EXPECT_EQ(view.WindowImage(), ExpectedWindow());
        const platform::Bitmap& cache = *view.GetCachedImage();
        // Row 1000 lies on the real axis, inside the set from column 0 to 1800.
        EXPECT_NE(cache.GetPixel(100, 1000), platform::kWhite);
        // The step is 2.5 / 2000 = 0.00125, so column 1500 is at -2 + 1.875 = -0.125, inside the
        // set. It is white only if Esc stopped the render before reaching it.
        EXPECT_EQ(cache.GetPixel(1500, 1000) == platform::kWhite, escAfter.has_value());
    }
}

TEST_F(TessaronView, CopyWithoutACachedImageLeavesTheClipboardAlone) {
    QGuiApplication::clipboard()->setText("kept");
    view.OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(TessaronView, AScrollBarClickEmptiesTheSelectionBeforeScrollingAndTheWheelKeepsIt) {
    SetResolution(400);
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    const QPoint wheelAt(50, 50);
    // An angle delta of -120 is one wheel notch downwards. sendEvent delivers it before returning,
    // so the scroll position can be read at once.
    QWheelEvent wheel(wheelAt, Client()->mapToGlobal(wheelAt), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client(), &wheel);
    const Point scrolled = view.GetScrollPosition();
    EXPECT_GT(scrolled.y, 0);
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{10, 20, 59, 69}));
    ASSERT_EVENTUALLY(!view.IsPaintPending());
    EXPECT_EQ(view.WindowImage(), ExpectedWindow(Rect{10, 20, 59, 69}));

    QScrollBar* bar = view.verticalScrollBar();
    // The click lands near the lower end of the bar so that it scrolls further down, which the
    // check on y confirms.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 25));
    EXPECT_EQ(view.GetSelection().Edges(), Rect{});
    EXPECT_GT(view.GetScrollPosition().y, scrolled.y);
    ASSERT_EVENTUALLY(!view.IsPaintPending());
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());
}

TEST_F(TessaronView, TakingHoldOfTheScrollBarThumbEmptiesTheSelection) {
    SetResolution(400);
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    ASSERT_TRUE(view.GetSelection().IsValid());
    // setSliderDown emits the bar's pressed signal without moving it, so the selection is emptied
    // by the grip alone and the position stays at 0, 0.
    view.verticalScrollBar()->setSliderDown(true);
    EXPECT_EQ(view.GetSelection().Edges(), Rect{});
    view.verticalScrollBar()->setSliderDown(false);
    EXPECT_EQ(view.GetScrollPosition(), (Point{0, 0}));
}

TEST_F(TessaronView, AnActivationChangeEmptiesAValidSelection) {
    ShowAndPaint();
    QApplication::setActiveWindow(&view);
    ASSERT_EVENTUALLY(view.isActiveWindow());
    Drag({10, 20}, {60, 40});
    ASSERT_TRUE(view.GetSelection().IsValid());
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    ASSERT_EVENTUALLY((view.GetSelection().Edges()) == (Rect{}));
    EXPECT_EQ(view.WindowImage(), ExpectedWindow());

    QApplication::setActiveWindow(&view);
    // Focus has to be back before the press, so that the only activation change after it is the
    // one under test.
    ASSERT_EVENTUALLY(view.hasFocus());
    Press({30, 40});  // an invalid selection survives activation changes
    QApplication::setActiveWindow(&other);
    ASSERT_EVENTUALLY(!view.isActiveWindow());
    EXPECT_EQ(view.GetSelection().Edges(), (Rect{30, 40, 0, 0}));
}

TEST_F(TessaronView, FocusChangesReadTheEscKey) {
    ShowAndPaint();
    QApplication::setActiveWindow(&view);
    // Without an active window, clearFocus and setFocus would deliver no focus events and the
    // query count would not move.
    ASSERT_EVENTUALLY(view.hasFocus());
    const int queries = keys.queries;
    view.clearFocus();
    EXPECT_EQ(keys.queries, queries + 1);
    view.setFocus();
    EXPECT_EQ(keys.queries, queries + 2);
}

TEST_F(TessaronView, AnUpdateSetsTheNewScrollSizesDropsTheImageAndEmptiesTheSelection) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    const struct {
        // A page is a tenth of the resolution and a line a hundredth, rounded down: 150 gives 15
        // and 1. The list ends at 100 because the width checked after the loop comes from the last
        // entry.
        std::int32_t resolution, page, line;
    } cases[] = {{150, 15, 1}, {2000, 200, 20}, {100, 10, 1}};
    for (const auto& c : cases) {
        SetResolution(c.resolution);
        EXPECT_EQ(view.GetTotalSize(), (Size{c.resolution, c.resolution}));
        EXPECT_EQ(view.GetPageSize(), (Size{c.page, c.page}));
        EXPECT_EQ(view.GetLineSize(), (Size{c.line, c.line}));
        // No events are processed between the update and this check, so a new render cannot have
        // replaced the image yet.
        EXPECT_EQ(view.GetCachedImage(), nullptr);
        EXPECT_EQ(view.GetSelection().Edges(), Rect{});
        EXPECT_TRUE(view.IsPaintPending());
    }
    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr);
    EXPECT_EQ(view.GetCachedImage()->Width(), 100);
}

TEST_F(TessaronView, RoutedCommandsAreRefusedWhileDisabled) {
    platform::CommandRouter router;
    router.AddTarget(view);
    ShowAndPaint();
    EXPECT_FALSE(router.Execute(ID_ZOOM_IN));
    EXPECT_FALSE(router.Execute(ID_ZOOM_OUT));
    EXPECT_EQ(document.GetRegionCount(), 1);
    Drag({10, 20}, {60, 40});
    EXPECT_TRUE(router.Execute(ID_ZOOM_IN));
    EXPECT_EQ(document.GetRegionCount(), 2);
    // The zoom has just dropped the image and nothing has been painted since, so Copy is refused,
    // while the second region makes Zoom Out available.
    EXPECT_FALSE(router.Execute(ID_EDIT_COPY));
    EXPECT_TRUE(router.Execute(ID_ZOOM_OUT));
}

}  // namespace

// Opens a document of one region at resolution 100, as a file would, and updates the view.
void OpenRegion(CTessaronDoc& document, const CStackItem& region) {
    const modelsupport::Bytes bytes = modelsupport::DocumentBytes(100, 1, {region});
    platform::Archive file = platform::Archive::ForLoading(bytes);
    document.Serialize(file);
    document.UpdateAllViews(nullptr);
}

// Ten times closer to a region of side 1e-13 near 0.74 + 0.13i, at 100 pixels, the step would be
// 1e-16, under four spacings of doubles there.
TEST_F(TessaronView, ZoomInPastThePrecisionIsRefusedAndChangesNothing) {
    std::vector<bool> pastReports;
    QObject::connect(&view, &CTessaronView::PrecisionChanged,
                     [&pastReports](bool past) { pastReports.push_back(past); });
    OpenRegion(document, modelsupport::Region(-0.74364389, 0.13182590, 1e-13));
    ShowAndPaint();
    const platform::Bitmap* image = view.GetCachedImage();
    // The drag gives a square 10 pixels wide, a tenth of the image: the new side would be 1e-14
    // and the step 1e-14 / 100 = 1e-16.
    Drag({10, 10}, {20, 20});
    const Rect square = view.GetSelection().Edges();

    view.OnZoomIn();
    EXPECT_EQ(prompts.messages, std::vector<std::string>{kPastPrecisionMessage});
    EXPECT_EQ(document.GetRegionCount(), 1);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(view.GetSelection().Edges(), square);
    EXPECT_EQ(view.GetCachedImage(), image);

    // A document that already holds such a region opens and draws as any other.
    const CStackItem beyond = modelsupport::Region(-0.74364389, 0.13182590, 1e-16);
    OpenRegion(document, beyond);
    // Exactly two reports: false for the first region and true for the second. The refused zoom
    // between them adds none.
    EXPECT_EQ(pastReports, (std::vector<bool>{false, true}));
    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr && !view.IsPaintPending());
    EXPECT_EQ(*view.GetCachedImage(), viewsupport::RenderedImage(beyond, 100));
}

TEST_F(TessaronView, TheImageIsDrawnAtTheDocumentsIterationLimit) {
    const CStackItem valley = modelsupport::Region(-0.74364889, 0.13182091, 1e-5);
    OpenRegion(document, valley);
    document.SetIterationChoice(IterationChoice{3000, false});
    document.UpdateAllViews(nullptr);
    ShowAndPaint();
    EXPECT_EQ(*view.GetCachedImage(), viewsupport::RenderedImage(valley, 100, 3000));
    // Shows that the limit matters for this region; without it, the check above would also pass if
    // the view ignored the document's choice.
    EXPECT_NE(*view.GetCachedImage(), viewsupport::RenderedImage(valley, 100));
}

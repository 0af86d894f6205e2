/*
 * Checks how the main frame ties together the document, the view, the print preview and the
 * command route. Most tests run on FrameTest: they drive the frame with keys, drags, actions or
 * direct calls, then read the document, the router and the messages kept by the fake prompts. An
 * action can hold an outdated enabled state until its menu opens or UpdateActions() runs, whereas
 * a key or Router().IsEnabled() gives the current answer. Painting ends in the event loop, so
 * tests that depend on it wait until no paint is pending. The last two tests need no frame and
 * cover the failure wrapper and the command table.
 */
#include "app/MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <initializer_list>
#include <new>
#include <set>
#include <stdexcept>

#include "FrameSupport.h"
#include "app/Commands.h"
#include "app/FrameStatusBar.h"
#include "app/TessaronApp.h"
#include "model/CommandIds.h"
#include "model/IterationsPrompt.h"
#include "model/SettingsPrompt.h"
#include "support/ModelSupport.h"
#include "support/PreviewParts.h"
#include "support/QtWait.h"

namespace {

using MainFrameTest = framesupport::FrameTest;

// Gives null for an id without a row. The result points at a row and outlives the local table, so
// CommandTable() has to return a view of rows that are stored elsewhere.
const CommandInfo* FindCommand(CommandId id) {
    const auto table = CommandTable();
    const auto found = std::ranges::find(table, id, &CommandInfo::id);
    return found == table.end() ? nullptr : &*found;
}

TEST_F(MainFrameTest, KeysAskTheEnablingRulesBeforeTheyRunACommand) {
    EXPECT_EQ(frame.windowTitle(), "Untitled - Tessaron");
    // Nothing is selected yet, so Zoom In is disabled and the document keeps its one region.
    QTest::keyClick(&frame, Qt::Key_F2);
    EXPECT_EQ(document.GetRegionCount(), 1);

    DragSquare();  // no idle moment follows before the key
    // The action may still be gray from before the drag. The key has to ask the rule again, or
    // this zoom would be lost.
    QTest::keyClick(&frame, Qt::Key_F2);
    EXPECT_EQ(document.GetRegionCount(), 2);
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_EQ(document.GetRegionCount(), 1);
    // The first region is the last one left, so a second Zoom Out must do nothing.
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_EQ(document.GetRegionCount(), 1);
}

// The desktop takes the size it shows (task bar, title bar) from the window's icon.
TEST_F(MainFrameTest, TheWindowIconHoldsThe16And32PixelImages) {
    const QIcon icon = frame.windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    // Compared pixel by pixel with its own resource, so a scaled-down copy of the large image
    // would not pass.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(":/res/icons/tessaron-16.xpm").convertToFormat(QImage::Format_ARGB32));
}

TEST_F(MainFrameTest, OpeningAMenuBringsItsEntriesUpToDate) {
    QAction* zoomIn = frame.Actions().Action(ID_ZOOM_IN);
    EXPECT_FALSE(zoomIn->isEnabled());
    DragSquare();
    // Stands for opening the menu, without putting a popup on the screen.
    emit Menu("&Zoom")->aboutToShow();
    EXPECT_TRUE(zoomIn->isEnabled());
    // There is a selection now but still just one region, so Zoom Out has to stay gray.
    EXPECT_FALSE(frame.Actions().Action(ID_ZOOM_OUT)->isEnabled());
}

// Qt tells the main window of activation changes, not the view inside it.
TEST_F(MainFrameTest, ADialogOrAnotherWindowInFrontEmptiesTheViewsValidSelection) {
    QDialog dialog(&frame);
    dialog.setModal(true);
    QWidget otherWindow;
    // The cast gives both elements of the braced list the same type, without which the loop would
    // not compile.
    for (QWidget* other : {static_cast<QWidget*>(&dialog), &otherWindow}) {
        SCOPED_TRACE(other == &dialog ? "dialog" : "other window");
        // The round before took the activation and the selection away, so both are set up again
        // here.
        QApplication::setActiveWindow(&frame);
        ASSERT_EVENTUALLY(frame.View().hasFocus());
        DragSquare();
        ASSERT_TRUE(frame.View().GetSelection().IsValid());
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
        QApplication::setActiveWindow(other);
        EXPECT_EVENTUALLY(frame.View().GetSelection().Edges() == platform::Rect{});
        EXPECT_FALSE(frame.Router().IsEnabled(ID_ZOOM_IN));
        // The dialog is modal and would block the drag in the next round if it stayed open.
        other->hide();
    }
}

TEST_F(MainFrameTest, PreviewTakesTheViewsPlaceAndLeavesOnlyExit) {
    frame.View().Printing().OnFilePrintPreview();
    auto* stack = qobject_cast<QStackedWidget*>(frame.centralWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget(), frame.View().Printing().Preview());
    EXPECT_FALSE(frame.menuBar()->isVisible());
    // Print is disabled by the preview alone: the same query gives true again once the preview is
    // closed.
    EXPECT_FALSE(frame.Router().IsEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(frame.Router().IsEnabled(ID_APP_EXIT));

    // The menu bar is hidden, so the way back is the preview's own close action.
    CloseAction(*frame.View().Printing().Preview()).trigger();
    EXPECT_EQ(stack->currentWidget(), &frame.View());
    EXPECT_TRUE(frame.menuBar()->isVisible());
    EXPECT_TRUE(frame.Actions().ToolBar().isVisible());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
    ASSERT_EVENTUALLY(!frame.View().IsPaintPending());
}

// The view keeps its place in the image across a preview, which hides the menu and tool bars.
TEST_F(MainFrameTest, ThePreviewLeavesTheViewScrolledWhereItWas) {
    // The image is as many pixels wide and high as the resolution, here 2000 by 2000, which is
    // more than the viewport shows and so leaves room to scroll.
    document.SetResolution(2000);
    document.UpdateAllViews(nullptr);
    QScrollBar* bar = frame.View().verticalScrollBar();
    ASSERT_EVENTUALLY(bar->maximum() > 0 && !frame.View().IsPaintPending());
    // The end of the range is the position most easily lost. A viewport that grows while the bars
    // are hidden has a smaller maximum, which would pull the position back.
    bar->setValue(bar->maximum());
    const platform::Point scrolled = frame.View().GetScrollPosition();

    frame.View().Printing().OnFilePrintPreview();
    ASSERT_TRUE(frame.View().Printing().IsPreviewing());
    CloseAction(*frame.View().Printing().Preview()).trigger();
    ASSERT_EVENTUALLY(!frame.View().IsPaintPending());
    EXPECT_EQ(frame.View().GetScrollPosition(), scrolled);
}

// Showing the preview draws its page, and drawing handles the events already waiting: a close
// among them ends the preview once the page is drawn, and leaves the program running.
TEST_F(MainFrameTest, ClosingWhileThePreviewDrawsItsPageEndsThePreviewAfterwards) {
    // Both events are posted before the preview starts, so they are already waiting when the
    // drawing lets events through.
    QCoreApplication::postEvent(&frame, new QCloseEvent);
    QCoreApplication::postEvent(&frame.View(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, {}));
    frame.View().Printing().OnFilePrintPreview();
    ASSERT_EVENTUALLY(!frame.View().Printing().IsPreviewing());
    auto* stack = qobject_cast<QStackedWidget*>(frame.centralWidget());
    EXPECT_EQ(stack->currentWidget(), &frame.View());
    // Ending the preview uses up the close event, so the window itself stays open.
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(prompts.messages.empty());
}

// A failure while the preview draws its page is shown, and the preview can still be closed.
TEST_F(MainFrameTest, AFailureDrawingThePreviewIsShownAndThePreviewStillCloses) {
    // The renderer asks for Esc once a column; focus changes ask only once.
    int queries = 0;
    // Counts only the queries made during the preview and throws at the third. One may come from
    // the change of focus, so by the third the page is being drawn.
    keys.onQuery = [this, &queries] {
        if (frame.View().Printing().IsPreviewing() && ++queries == 3) {
            throw std::bad_alloc();
        }
    };
    frame.View().Printing().OnFilePrintPreview();
    // The exception must not come out of OnFilePrintPreview(); by the time the call returns it has
    // become a message.
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Out of memory."});
    ASSERT_TRUE(frame.View().Printing().IsPreviewing());
    // The hook refers to the local counter, while keys belongs to the fixture and lives longer
    // than this function.
    keys.onQuery = nullptr;
    CloseAction(*frame.View().Printing().Preview()).trigger();
    EXPECT_FALSE(frame.View().Printing().IsPreviewing());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
}

// A single Exit both ends the preview and closes the window, whereas a close event that arrives
// during the drawing only ends the preview.
TEST_F(MainFrameTest, ExitDuringThePreviewEndsItAndCloses) {
    frame.View().Printing().OnFilePrintPreview();
    ASSERT_TRUE(frame.View().Printing().IsPreviewing());
    EXPECT_TRUE(frame.Router().Execute(ID_APP_EXIT));
    EXPECT_FALSE(frame.View().Printing().IsPreviewing());
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFrameTest, NewAndCloseAskToSaveAModifiedDocument) {
    // The zoom adds a second region, which marks the document as modified.
    DragSquare();
    frame.View().OnZoomIn();
    prompts.answer = platform::UserPrompts::Answer::Cancel;
    // Execute() returns true even though the user cancels: the command was handled, and the
    // document keeps both regions.
    EXPECT_TRUE(frame.Router().Execute(ID_FILE_NEW));
    EXPECT_EQ(document.GetRegionCount(), 2);
    EXPECT_FALSE(frame.close());
    // One question came from New and one from close().
    EXPECT_EQ(prompts.messages.size(), 2u);

    // No discards the changes. New then leaves an unmodified document with one region, and the
    // window can close.
    prompts.answer = platform::UserPrompts::Answer::No;
    frame.Router().Execute(ID_FILE_NEW);
    EXPECT_EQ(document.GetRegionCount(), 1);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(frame.windowTitle(), "Untitled - Tessaron");
    EXPECT_TRUE(frame.close());
}

// The Settings command is the document's: the frame routes it there after the view.
TEST_F(MainFrameTest, ViewSettingsReachesTheDocument) {
    struct AnswerFiveHundred : SettingsPrompt {
        // Passes the answer back through the reference; true means that the user confirmed it.
        bool AskResolution(std::int32_t& resolution) override {
            resolution = 500;
            return true;
        }
    } prompt;
    QAction* settings = frame.Actions().Action(ID_VIEW_SETTINGS);
    document.SetSettingsPrompt(nullptr);
    // The action keeps its old state until it is updated, so this call follows each change of the
    // prompt.
    frame.Router().UpdateActions();
    EXPECT_FALSE(settings->isEnabled());  // no dialog to show

    document.SetSettingsPrompt(&prompt);
    frame.Router().UpdateActions();
    ASSERT_TRUE(settings->isEnabled());
    settings->trigger();
    EXPECT_EQ(document.GetResolution(), 500);
    EXPECT_TRUE(document.IsModified());
    // The view has to take over the new size as part of the same command.
    EXPECT_EQ(frame.View().GetTotalSize(), (platform::Size{500, 500}));
}

// Ctrl+I asks for the limit; a region past the precision shows the status pane until it goes.
TEST_F(MainFrameTest, TheIterationsKeyReachesTheDocumentAndThePaneTellsOfThePrecision) {
    struct AnswerTenThousand : IterationsPrompt {
        bool AskIterations(IterationChoice& choice, double) override {
            choice = IterationChoice{10000, false};
            return true;
        }
    } prompt;
    document.SetIterationsPrompt(&prompt);
    QTest::keyClick(&frame, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(document.GetIterationLimit(), 10000);
    EXPECT_TRUE(document.IsModified());

    const framesupport::StatusPanes panes(frame);
    EXPECT_FALSE(panes.ShowsPastPrecision());
    // Doubles near 0.25 lie about 5.6e-17 apart, so a span of 1e-15 holds only about 18 of them.
    const modelsupport::Bytes beyond =
        modelsupport::DocumentBytes(100, 1, {modelsupport::Region(0.25, 0.0, 1e-15)});
    platform::Archive file = platform::Archive::ForLoading(beyond);
    // Loading from memory replaces the regions without a file or a dialog. The pane follows once
    // the views are told of the change.
    document.Serialize(file);
    document.UpdateAllViews(nullptr);
    EXPECT_TRUE(panes.ShowsPastPrecision());
    document.DeleteContents();
    document.UpdateAllViews(nullptr);
    EXPECT_FALSE(panes.ShowsPastPrecision());
}

// The wrapper passes on the callable's result and turns an exception into false and a message.
// Three calls give two messages, because the first one succeeds.
TEST(DeliverReportingFailures, AFailureIsShownAndTheProgramGoesOn) {
    testsupport::RecordingPrompts prompts;
    EXPECT_TRUE(DeliverReportingFailures([] { return true; }, prompts));
    EXPECT_FALSE(DeliverReportingFailures([]() -> bool { throw std::bad_alloc(); }, prompts));
    EXPECT_FALSE(DeliverReportingFailures([]() -> bool { throw std::runtime_error("no threads"); },
                                          prompts));
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{
                                    "Out of memory.", "An unexpected error occurred: no threads"}));
}

TEST(CommandTable, EachCommandHasOneRowAndEachButtonOneCommand) {
    std::set<int> ids, buttons;
    for (const CommandInfo& command : CommandTable()) {
        // insert() reports false in second if the id is already in the set, which exposes a
        // duplicate row.
        EXPECT_TRUE(ids.insert(command.id).second) << command.name;
        // Zero stands for a command without a button. Several rows may have it, so it is left out
        // of the search for duplicates.
        if (command.toolBarButton != 0) {
            EXPECT_TRUE(buttons.insert(command.toolBarButton).second) << command.name;
        }
        // A row names both its menu and its text there, or neither.
        EXPECT_EQ(command.menu == nullptr, command.menuText == nullptr) << command.name;
    }
    // The prompt holds two texts split by a line break: the first goes to the message pane, the
    // second is the button's tool tip.
    EXPECT_EQ(FindCommand(ID_ZOOM_OUT)->prompt,
              std::string("Zoom out to previous region of interest\nZoom Out"));
}

}  // namespace

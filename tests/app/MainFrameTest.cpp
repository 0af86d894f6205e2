#include "app/MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <initializer_list>
#include <new>
#include <set>
#include <stdexcept>

#include "app/Commands.h"
#include "app/TessaronApp.h"
#include "model/SettingsPrompt.h"
#include "platform/core/CommandIds.h"
#include "support/QtWait.h"
#include "view/ViewSupport.h"

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest() {
        document.SendInitialUpdate();
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::setActiveWindow(&frame);
        EXPECT_EVENTUALLY(frame.View().GetCachedImage() != nullptr);
    }

    QMenu* Menu(const QString& title) {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    static QStringList Texts(const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* action : actions) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }
    void DragSquare() {
        QWidget* client = frame.View().viewport();
        QTest::mousePress(client, Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(client, QPoint(60, 40));
        QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(60, 40));
    }

    platform::MemoryProfile profile;
    CTessaronDoc document{profile};
    viewsupport::FakeKeys keys;
    ColumnEngine engine{2};
    viewsupport::PdfPrinters printers;
    testsupport::RecordingPrompts prompts;
    CMainFrame frame{document, FrameServices{keys, engine, printers, prompts,
                                             [](QWidget*) { return std::nullopt; }}};
};

TEST_F(MainFrameTest, MenusAndToolBarComeFromTheCommandTable) {
    EXPECT_EQ(Texts(frame.menuBar()->actions()), (QStringList{"&File", "&Edit", "&View", "&Zoom"}));
    ASSERT_NE(Menu("&File"), nullptr);
    EXPECT_EQ(Texts(Menu("&File")->actions()),
              (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "&Print...",
                           "Print Pre&view", "-", "E&xit"}));
    EXPECT_EQ(Texts(Menu("&Zoom")->actions()), (QStringList{"&In", "&Out"}));
    EXPECT_EQ(Texts(Menu("&View")->actions()), (QStringList{"&Settings..."}));

    const QAction* copy = frame.Actions().Action(ID_EDIT_COPY);
    EXPECT_EQ(copy->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    EXPECT_EQ(copy->statusTip(), "Copy the selection and put it on the Clipboard");
    EXPECT_EQ(copy->toolTip(), "Copy");
    EXPECT_EQ(frame.Actions().Action(ID_ZOOM_IN)->shortcut(), QKeySequence(Qt::Key_F2));

    const QList<QAction*> buttons = frame.Actions().ToolBar().actions();
    QList<QAction*> expected;
    for (int id :
         std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_COPY, 0,
                                    ID_ZOOM_IN, ID_ZOOM_OUT, 0, ID_FILE_PRINT}) {
        expected << (id == 0 ? nullptr : frame.Actions().Action(static_cast<CommandId>(id)));
    }
    ASSERT_EQ(buttons.size(), expected.size());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(expected[i] == nullptr ? buttons[i]->isSeparator() : buttons[i] == expected[i])
            << i;
    }
}

TEST_F(MainFrameTest, KeysAskTheEnablingRulesBeforeTheyRunACommand) {
    EXPECT_EQ(frame.windowTitle(), "Untitled - Tessaron");
    QTest::keyClick(&frame, Qt::Key_F2);
    EXPECT_EQ(document.GetRegionCount(), 1);

    DragSquare();  // no idle moment follows before the key
    QTest::keyClick(&frame, Qt::Key_F2);
    EXPECT_EQ(document.GetRegionCount(), 2);
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_EQ(document.GetRegionCount(), 1);
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_EQ(document.GetRegionCount(), 1);
}

TEST_F(MainFrameTest, OpeningAMenuBringsItsEntriesUpToDate) {
    QAction* zoomIn = frame.Actions().Action(ID_ZOOM_IN);
    EXPECT_FALSE(zoomIn->isEnabled());
    DragSquare();
    emit Menu("&Zoom")->aboutToShow();
    EXPECT_TRUE(zoomIn->isEnabled());
    EXPECT_FALSE(frame.Actions().Action(ID_ZOOM_OUT)->isEnabled());
}

// Qt tells the main window of activation changes, not the view inside it.
TEST_F(MainFrameTest, ADialogOrAnotherWindowInFrontEmptiesTheViewsValidSelection) {
    QDialog dialog(&frame);
    dialog.setModal(true);
    QWidget otherWindow;
    for (QWidget* other : {static_cast<QWidget*>(&dialog), &otherWindow}) {
        SCOPED_TRACE(other == &dialog ? "dialog" : "other window");
        QApplication::setActiveWindow(&frame);
        ASSERT_EVENTUALLY(frame.View().hasFocus());
        DragSquare();
        ASSERT_TRUE(frame.View().GetSelection().IsValid());
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
        QApplication::setActiveWindow(other);
        EXPECT_EVENTUALLY(frame.View().GetSelection().Edges() == platform::Rect{});
        EXPECT_FALSE(frame.Router().IsEnabled(ID_ZOOM_IN));
        other->hide();
    }
}

TEST_F(MainFrameTest, PreviewTakesTheViewsPlaceAndLeavesOnlyExit) {
    frame.View().Printing().OnFilePrintPreview();
    auto* stack = qobject_cast<QStackedWidget*>(frame.centralWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget(), frame.View().Printing().Preview());
    EXPECT_FALSE(frame.menuBar()->isVisible());
    EXPECT_FALSE(frame.Router().IsEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(frame.Router().IsEnabled(ID_APP_EXIT));

    frame.View().Printing().Preview()->CloseAction().trigger();
    EXPECT_EQ(stack->currentWidget(), &frame.View());
    EXPECT_TRUE(frame.menuBar()->isVisible());
    EXPECT_TRUE(frame.Actions().ToolBar().isVisible());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
    ASSERT_EVENTUALLY(!frame.View().IsPaintPending());
}

// Showing the preview draws its page, and drawing handles the events already waiting: a close
// among them ends the preview once the page is drawn, and leaves the program running.
TEST_F(MainFrameTest, ClosingWhileThePreviewDrawsItsPageEndsThePreviewAfterwards) {
    QCoreApplication::postEvent(&frame, new QCloseEvent);
    QCoreApplication::postEvent(&frame.View(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, {}));
    frame.View().Printing().OnFilePrintPreview();
    ASSERT_EVENTUALLY(!frame.View().Printing().IsPreviewing());
    auto* stack = qobject_cast<QStackedWidget*>(frame.centralWidget());
    EXPECT_EQ(stack->currentWidget(), &frame.View());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
    EXPECT_TRUE(prompts.messages.empty());
}

// A failure while the preview draws its page is shown, and the preview can still be closed.
TEST_F(MainFrameTest, AFailureDrawingThePreviewIsShownAndThePreviewStillCloses) {
    // The renderer asks for Esc once a column; focus changes ask only once.
    int queries = 0;
    keys.onQuery = [this, &queries] {
        if (frame.View().Printing().IsPreviewing() && ++queries == 3) {
            throw std::bad_alloc();
        }
    };
    frame.View().Printing().OnFilePrintPreview();
    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Out of memory."});
    ASSERT_TRUE(frame.View().Printing().IsPreviewing());
    keys.onQuery = nullptr;
    frame.View().Printing().Preview()->CloseAction().trigger();
    EXPECT_FALSE(frame.View().Printing().IsPreviewing());
    EXPECT_TRUE(frame.Router().IsEnabled(ID_FILE_PRINT));
}

TEST_F(MainFrameTest, ExitDuringThePreviewEndsItAndCloses) {
    frame.View().Printing().OnFilePrintPreview();
    ASSERT_TRUE(frame.View().Printing().IsPreviewing());
    EXPECT_TRUE(frame.Router().Execute(ID_APP_EXIT));
    EXPECT_FALSE(frame.View().Printing().IsPreviewing());
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFrameTest, NewAndCloseAskToSaveAModifiedDocument) {
    DragSquare();
    frame.View().OnZoomIn();
    prompts.answer = platform::UserPrompts::Answer::Cancel;
    EXPECT_TRUE(frame.Router().Execute(ID_FILE_NEW));
    EXPECT_EQ(document.GetRegionCount(), 2);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(prompts.messages.size(), 2u);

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
        bool AskResolution(std::int32_t& resolution) override {
            resolution = 500;
            return true;
        }
    } prompt;
    QAction* settings = frame.Actions().Action(ID_VIEW_SETTINGS);
    frame.Router().UpdateActions();
    EXPECT_FALSE(settings->isEnabled());  // no dialog to show

    document.SetSettingsPrompt(&prompt);
    frame.Router().UpdateActions();
    ASSERT_TRUE(settings->isEnabled());
    settings->trigger();
    EXPECT_EQ(document.GetResolution(), 500);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(frame.View().GetTotalSize(), (platform::Size{500, 500}));
}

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
        EXPECT_TRUE(ids.insert(command.id).second) << command.name;
        if (command.toolBarButton != 0) {
            EXPECT_TRUE(buttons.insert(command.toolBarButton).second) << command.name;
        }
        EXPECT_EQ(command.menu == nullptr, command.menuText == nullptr) << command.name;
    }
    EXPECT_EQ(FindCommand(ID_ZOOM_OUT)->prompt,
              std::string("Zoom out to previous region of interest\nZoom Out"));
}

}  // namespace

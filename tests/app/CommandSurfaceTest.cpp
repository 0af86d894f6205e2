/*
 * Checks the commands a user can reach in the main window through menus, shortcut keys, the tool
 * bar, help and the About box, and the hints the status bar gives. Nearly all tests run on a fresh
 * FrameTest fixture, which builds the frame over fakes, shows it and waits for its first image. A
 * test then triggers an action, a key or a mouse event and reads the outcome from the widgets or
 * from the fakes, such as the texts in prompts.messages. The test of the key table builds its own
 * window, router and target instead, so that each command has a handler. Results that arrive
 * through the event loop are awaited with EXPECT_EVENTUALLY.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <functional>
#include <set>
#include <vector>

#include "FrameSupport.h"
#include "app/AboutDialog.h"
#include "app/CommandActions.h"
#include "app/FrameStatusBar.h"
#include "model/CommandIds.h"
#include "platform/help/HelpTopics.h"
#include "support/QtChildren.h"

namespace {

using CommandSurfaceTest = framesupport::FrameTest;
using framesupport::StatusPanes;

// One expected entry of a menu: its text with the key after a tab, and the command whose action
// must stand in that place.
struct MenuItem {
    const char* text;  // "-" for a separator
    int id;
};

// Compares the menu bar with a literal table, entry by entry and in order, so an entry that is
// added, moved or renamed has to change here too.
TEST_F(CommandSurfaceTest, MenusHoldTheTablesItemsWithTheirCommandsAndEnabling) {
    const std::vector<std::pair<QString, std::vector<MenuItem>>> menus = {
        {"&File",
         {{"&New\tCtrl+N", ID_FILE_NEW},
          {"&Open...\tCtrl+O", ID_FILE_OPEN},
          {"&Save\tCtrl+S", ID_FILE_SAVE},
          {"Save &As...", ID_FILE_SAVE_AS},
          {"&Export Image...", ID_FILE_EXPORT_IMAGE},
          {"-", 0},
          {"&Print...\tCtrl+P", ID_FILE_PRINT},
          {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
          {"P&rint Setup...", ID_FILE_PRINT_SETUP},
          {"-", 0},
          {"Recent File", ID_FILE_MRU_FILE1},
          {"-", 0},
          {"E&xit", ID_APP_EXIT}}},
        {"&Edit", {{"&Copy\tCtrl+C", ID_EDIT_COPY}}},
        {"&View",
         {{"&Settings...", ID_VIEW_SETTINGS},
          {"&Iterations...\tCtrl+I", ID_VIEW_ITERATIONS},
          {"-", 0},
          {"&Toolbar", ID_VIEW_TOOLBAR},
          {"Status &Bar", ID_VIEW_STATUS_BAR}}},
        {"&Zoom",
         {{"&In\tF2", ID_ZOOM_IN},
          {"&Out\tF3", ID_ZOOM_OUT},
          {"&Forward\tAlt+Right", ID_ZOOM_FORWARD},
          {"&Go To...", ID_ZOOM_GO_TO}}},
        {"&Help",
         {{"&Help Topics", ID_HELP_FINDER},
          {"-", 0},
          {"Visit Our &Web Site", ID_HELP_WEB_SITE},
          {"-", 0},
          {"&About Tessaron...", ID_APP_ABOUT}}},
    };
    QStringList titles;
    for (const auto& [title, items] : menus) {
        titles << title;
    }
    // Checks the order of the titles. The lookup by title further down would still succeed if two
    // menus had changed places.
    EXPECT_EQ(Texts(frame.menuBar()->actions()), titles);

    // Zoom In waits for a selection and Zoom Out for a second region; the placeholder for the
    // recent files is grayed; everything else is available.
    const std::set<int> disabled{ID_FILE_MRU_FILE1, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_FORWARD};
    for (const auto& [title, items] : menus) {
        // Menu() compares the whole title, ampersand included, and gives null if none matches, so
        // the assertion has to come before the pointer is used.
        QMenu* menu = Menu(title);
        ASSERT_NE(menu, nullptr) << title.toStdString();
        // Sent by hand to bring the entries up to date as opening the menu would, without a popup
        // that would have to be closed again. The enabled states are read after it.
        emit menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        // The loop indexes the actions by the table's positions, so a menu with fewer entries than
        // the table has to stop the test here.
        ASSERT_EQ(actions.size(), qsizetype(items.size())) << title.toStdString();
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* action = actions[qsizetype(i)];
            // The key shows after a tab, as the action's key rather than in its text.
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            // For New, the text "&New" and the key Ctrl+N join to "&New\tCtrl+N". An entry without
            // a key, such as "Save &As...", is compared by its text alone.
            EXPECT_EQ(
                action->isSeparator() ? "-" : action->text() + (key.isEmpty() ? "" : "\t" + key),
                items[i].text);
            // Separators carry id 0 and have no command to look up.
            if (items[i].id != 0) {
                // Comparing the pointers shows that the menu holds the command's one shared action
                // and not a copy with the same text, whose enabling and check mark could drift
                // apart from it.
                EXPECT_EQ(action, frame.Actions().Action(CommandId(items[i].id))) << items[i].text;
                EXPECT_EQ(action->isEnabled(), !disabled.contains(items[i].id)) << items[i].text;
                EXPECT_FALSE(action->whatsThis().isEmpty()) << items[i].text;
            }
        }
    }
}

// The route's last stop handles New, Open, Print Setup and About.
TEST_F(CommandSurfaceTest, TheApplicationTakesNewOpenAndPrintSetup) {
    // The fixture's askOpenPath counts the call and returns no path, as a cancelled dialog would.
    // The command still counts as handled, so Execute() returns true.
    EXPECT_TRUE(frame.Router().Execute(ID_FILE_OPEN));
    EXPECT_EQ(openRequests, 1);
    // Without a printer the command still goes as far as the setup, which the fake counts, and the
    // user is told that there is no printer.
    printers.installed = false;
    EXPECT_TRUE(frame.Router().Execute(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(printers.setups, 1);
    EXPECT_EQ(prompts.messages, std::vector<std::string>{platform::kNoPrinterMessage});
}

// Every key of the table, on a window whose one target takes every command.
TEST(CommandKeys, EachKeyRunsItsCommand) {
    // Handles each command of the table and notes the ids in the order they run.
    struct Everything : platform::CommandTarget {
        // The lambdas keep this object and a reference to their table row, so the rows have to
        // outlive the constructor and the target must stay where it was built.
        Everything() {
            for (const CommandInfo& command : CommandTable()) {
                handlers.push_back(
                    {command.id, [this, &command] { ran.push_back(command.id); }, {}});
            }
        }
        // The span points into the vector that the constructor filled. Nothing adds to it
        // afterwards, so the span stays good as long as the target lives.
        std::span<const platform::CommandHandler> CommandHandlers() const override {
            return handlers;
        }
        std::vector<platform::CommandHandler> handlers;
        std::vector<int> ran;
    } target;
    QMainWindow window;
    platform::CommandRouter router;
    router.AddTarget(target);
    CommandActions actions(window, router);
    // Shortcuts work in the active window, so the window is shown, exposed and activated before
    // the first key is sent.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    // Copy, Cut, Paste and Undo have two keys each, and both must work although a menu entry shows
    // just one.
    const std::vector<std::pair<QKeySequence, int>> keys = {
        {QKeySequence("Ctrl+C"), ID_EDIT_COPY},
        {QKeySequence("Ctrl+N"), ID_FILE_NEW},
        {QKeySequence("Ctrl+O"), ID_FILE_OPEN},
        {QKeySequence("Ctrl+P"), ID_FILE_PRINT},
        {QKeySequence("Ctrl+S"), ID_FILE_SAVE},
        {QKeySequence("Ctrl+V"), ID_EDIT_PASTE},
        {QKeySequence("Alt+Backspace"), ID_EDIT_UNDO},
        {QKeySequence("Shift+Del"), ID_EDIT_CUT},
        {QKeySequence("F1"), ID_HELP},
        {QKeySequence("Shift+F1"), ID_CONTEXT_HELP},
        {QKeySequence("F2"), ID_ZOOM_IN},
        {QKeySequence("F3"), ID_ZOOM_OUT},
        {QKeySequence("F6"), ID_NEXT_PANE},
        {QKeySequence("Shift+F6"), ID_PREV_PANE},
        {QKeySequence("Ctrl+Ins"), ID_EDIT_COPY},
        {QKeySequence("Shift+Ins"), ID_EDIT_PASTE},
        {QKeySequence("Ctrl+X"), ID_EDIT_CUT},
        {QKeySequence("Ctrl+Z"), ID_EDIT_UNDO},
    };
    for (const auto& [key, id] : keys) {
        // Starting from an empty list for each key makes the comparison strict: the right command
        // must run exactly once and no other with it.
        target.ran.clear();
        QTest::keySequence(&window, key);
        EXPECT_EQ(target.ran, std::vector<int>{id}) << key.toString().toStdString();
    }
    // Alt+Backspace presses Alt, which by itself can move the focus to the menu bar. No title may
    // be left active after the keys.
    EXPECT_EQ(window.menuBar()->activeAction(), nullptr);
}

// Keys whose commands nothing handles belong to the window all the same: no widget sees them.
TEST_F(CommandSurfaceTest, KeysOfUnhandledCommandsReachNothing) {
    // Installed on the application, it sees events before their receivers do. A key that a
    // shortcut takes does not come to a widget as a KeyPress, so the count stays 0 as long as the
    // window claims each key.
    struct KeyRecorder : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
                // QTest presses the modifiers as keys of their own.
                const int key = static_cast<QKeyEvent*>(event)->key();
                // The condition adds 0 or 1. Ctrl+V comes as Key_Control, which adds nothing, and
                // then as Key_V, which adds 1 if it gets to a widget.
                presses += key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt;
            }
            // Returning false lets each event go on, so the filter watches the keys without
            // changing where they end.
            return false;
        }
        int presses = 0;
    } recorder;
    qApp->installEventFilter(&recorder);
    // Gives a key that nobody claims a widget to land in; without the focus there, a count of 0
    // would prove little.
    frame.View().setFocus();
    for (const char* key : {"Ctrl+V", "Shift+Ins", "Ctrl+X", "Shift+Del", "Ctrl+Z", "Alt+Backspace",
                            "F6", "Shift+F6"}) {
        QTest::keySequence(&frame, QKeySequence(QString::fromLatin1(key)));
    }
    qApp->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.presses, 0);
    EXPECT_EQ(frame.menuBar()->activeAction(), nullptr);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(document.IsModified());
}

// Eight buttons and three separators make the eleven slots.
TEST_F(CommandSurfaceTest, ToolBarHasTheEightButtonsInElevenSlotsWithTipsPicturesAndNames) {
    QToolBar& bar = frame.Actions().ToolBar();
    EXPECT_EQ(bar.iconSize(), QSize(16, 15));
    EXPECT_EQ(frame.toolBarArea(&bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar.isFloatable());
    EXPECT_EQ(bar.allowedAreas(), Qt::AllToolBarAreas);

    // An id of 0 with no name stands for a separator.
    const std::vector<std::pair<int, const char*>> expected = {{ID_FILE_NEW, "New"},
                                                               {ID_FILE_OPEN, "Open"},
                                                               {ID_FILE_SAVE, "Save"},
                                                               {0, nullptr},
                                                               {ID_EDIT_COPY, "Copy"},
                                                               {0, nullptr},
                                                               {ID_ZOOM_IN, "Zoom In"},
                                                               {ID_ZOOM_OUT, "Zoom Out"},
                                                               {0, nullptr},
                                                               {ID_FILE_PRINT, "Print"},
                                                               {ID_APP_ABOUT, "About"}};
    const QList<QAction*> buttons = bar.actions();
    ASSERT_EQ(buttons.size(), qsizetype(expected.size()));
    const QImage strip(QStringLiteral(":/res/toolbar.xpm"));
    // Eight pictures of 16 by 15 pixels lie side by side, which makes the strip 8 * 16 = 128 wide.
    ASSERT_EQ(strip.size(), QSize(128, 15));
    // Counts buttons and not slots, because separators have no picture in the strip. Copy is in
    // slot 4 but is button 3, so its picture starts at x = 48.
    int button = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QAction* action = buttons[qsizetype(i)];
        if (expected[i].first == 0) {
            EXPECT_TRUE(action->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(action, frame.Actions().Action(CommandId(expected[i].first))) << i;
        auto* tool = qobject_cast<QToolButton*>(bar.widgetForAction(action));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolTip(), expected[i].second);
        // A screen reader says the tool tip, not the menu text with its key.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(tool)->text(QAccessible::Name),
                  expected[i].second);
        // Both images are brought to one format first, since images that differ only in format can
        // compare as unequal.
        const QImage picture = action->icon().pixmap(QSize(16, 15)).toImage();
        EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
                  strip.copy(button * 16, 0, 16, 15).convertToFormat(QImage::Format_ARGB32))
            << expected[i].second;
        ++button;
    }
}

// Follows the pane while menus open and close: an item shows its prompt, a separator or an item
// without a prompt shows nothing, and the idle text comes back once the menu is closed.
TEST_F(CommandSurfaceTest, TheMessagePaneShowsThePromptOfTheHighlightedItem) {
    const StatusPanes panes(frame);
    EXPECT_EQ(panes.Message(), kIdleMessage);

    QMenu& help = OpenMenu("&Help");
    // An open menu with nothing highlighted already replaces the idle text with an empty one.
    EXPECT_EQ(panes.Message(), "");
    QAction* webSite = frame.Actions().Action(ID_HELP_WEB_SITE);
    QTest::mouseMove(&help, help.actionGeometry(webSite).center());
    EXPECT_EVENTUALLY(panes.Message() == "Visit Orvanta's Web Site");
    // The entry after Help Topics. The assertion catches a menu whose order has changed before the
    // pointer is moved to the wrong place.
    QAction* separator = help.actions()[1];
    ASSERT_TRUE(separator->isSeparator());
    QTest::mouseMove(&help, help.actionGeometry(separator).center());
    EXPECT_EVENTUALLY(panes.Message() == "");
    help.close();
    EXPECT_EVENTUALLY(panes.Message() == kIdleMessage);

    QMenu& view = OpenMenu("&View");
    QAction* settings = frame.Actions().Action(ID_VIEW_SETTINGS);
    // The Toolbar item goes first to put a text in the pane. The pane is empty when the menu
    // opens, so the check on Settings would otherwise pass without the highlight having any
    // effect.
    QTest::mouseMove(&view, view.actionGeometry(frame.Actions().Action(ID_VIEW_TOOLBAR)).center());
    EXPECT_EVENTUALLY(panes.Message() == "Show or hide the toolbar");
    QTest::mouseMove(&view, view.actionGeometry(settings).center());
    EXPECT_EVENTUALLY(panes.Message() == "");
    view.close();
}

TEST_F(CommandSurfaceTest, TheMessagePaneShowsTheButtonUnderThePointerAndHelpMode) {
    const StatusPanes panes(frame);
    QToolBar& bar = frame.Actions().ToolBar();
    // A fresh document has no earlier region to zoom out to, yet its button must still explain
    // itself.
    QWidget* zoomOut = bar.widgetForAction(frame.Actions().Action(ID_ZOOM_OUT));
    QTest::mouseMove(zoomOut, zoomOut->rect().center());
    EXPECT_EVENTUALLY(panes.Message() == "Zoom out to previous region of interest");
    // Leaving the tool bar for the view has to bring the idle text back.
    QTest::mouseMove(&frame.View(), QPoint(5, 5));
    EXPECT_EVENTUALLY(panes.Message() == kIdleMessage);

    // Shift+F1 turns on Qt's What's This mode. The pane has to follow both into the mode and out
    // of it again with Esc.
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(panes.Message(), kHelpModeMessage);
    QTest::keyClick(&frame, Qt::Key_Escape);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(panes.Message(), kIdleMessage);
}

// In help mode a click on something without help of its own opens the topics.
TEST_F(CommandSurfaceTest, HelpModeOnSomethingWithoutHelpOpensTheTopics) {
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(frame.statusBar(), Qt::LeftButton);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    // The topics cannot be opened in this fixture, so the failure message is the trace that shows
    // the click asked for them.
    EXPECT_EQ(prompts.messages, std::vector<std::string>{platform::kHelpLaunchFailed});
    EXPECT_EQ(StatusPanes(frame).Message(), kIdleMessage);
}

TEST_F(CommandSurfaceTest, CapAndNumShowWhileTheirLocksAreOn) {
    const StatusPanes panes(frame);
    EXPECT_EQ(panes.CapsPane(), "");
    EXPECT_EQ(panes.NumPane(), "");
    // Changing the fake sends no event, so the frame finds out when it next asks for the lock
    // keys. The pane that has to change is therefore awaited, and the other is read after it.
    lockKeys.state = {true, false};
    EXPECT_EVENTUALLY(panes.CapsPane() == "CAP");
    EXPECT_EQ(panes.NumPane(), "");
    lockKeys.state = {false, true};
    EXPECT_EVENTUALLY(panes.NumPane() == "NUM");
    EXPECT_EQ(panes.CapsPane(), "");
    // Three panes show; the one that tells of a picture past the precision is hidden.
    const QList<QLabel*> labels = frame.statusBar()->findChildren<QLabel*>();
    // The CAP pane is empty by now but still counts, because it is blank and not hidden.
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                            [](const QLabel* label) { return !label->isHidden(); }),
              3);
}

// Uses the actions alone and opens no menu in between, so the check marks have to follow the bars
// by themselves.
TEST_F(CommandSurfaceTest, ViewMenuHidesAndShowsTheBarsWithCheckMarks) {
    QAction* toolBar = frame.Actions().Action(ID_VIEW_TOOLBAR);
    QAction* statusBar = frame.Actions().Action(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(toolBar->isChecked());
    EXPECT_TRUE(statusBar->isChecked());
    toolBar->trigger();
    EXPECT_FALSE(frame.Actions().ToolBar().isVisible());
    EXPECT_FALSE(toolBar->isChecked());
    statusBar->trigger();
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(statusBar->isChecked());
    // Brings back just the tool bar, which shows that the two switches do not depend on each
    // other.
    toolBar->trigger();
    EXPECT_TRUE(frame.Actions().ToolBar().isVisible());
    EXPECT_TRUE(toolBar->isChecked());
    EXPECT_FALSE(statusBar->isChecked());
}

// Runs check on the modal dialog once it shows, while run() opens it.
void WithModalDialog(const std::function<void()>& run, const std::function<void(QWidget&)>& check) {
    // Stays false if no dialog comes up within five seconds, so that a dialog that never opened
    // makes the test fail instead of skipping its checks unnoticed.
    bool checked = false;
    // run() does not return while the dialog is open, so the check has to be queued before it. The
    // timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // check has to close the dialog as well, or run() would never come back.
            check(*dialog);
            checked = true;
        }
    });
    run();
    EXPECT_TRUE(checked);
}

TEST_F(CommandSurfaceTest, AboutBoxFromTheMenuOrTheButtonClosesWithEsc) {
    QToolBar& bar = frame.Actions().ToolBar();
    QWidget* button = bar.widgetForAction(frame.Actions().Action(ID_APP_ABOUT));
    // One opener triggers the action directly and the other clicks the tool bar button. The box is
    // opened and closed once for each.
    const std::vector<std::function<void()>> openers = {
        [this] { frame.Actions().Action(ID_APP_ABOUT)->trigger(); },
        [button] { QTest::mouseClick(button, Qt::LeftButton); }};
    for (const auto& open : openers) {
        WithModalDialog(open, [](QWidget& dialog) {
            auto* about = qobject_cast<CAboutDialog*>(&dialog);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->windowTitle(), "About Tessaron");
            QStringList texts;
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                // A label with a picture is taken for the icon. The others are collected, so that
                // a single comparison catches a missing line as well as an extra one.
                if (label->pixmap().isNull()) {
                    texts << label->text();
                } else {
                    EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
                }
            }
            EXPECT_EQ(texts, QStringList{"Tessaron v. 1.00 for Linux"});
            EXPECT_EQ(OnlyChild<QPushButton>(*about).text(), "&Close");
            EXPECT_TRUE(OnlyChild<QPushButton>(*about).isDefault());
            EXPECT_EQ(about->focusWidget(), &OnlyChild<QPushButton>(*about));
            QTest::keyClick(about, Qt::Key_Escape);
            EXPECT_FALSE(about->isVisible());
        });
    }
}

// The menu entry and F1 must each report the failure, which makes two equal messages.
TEST_F(CommandSurfaceTest, HelpWithoutItsPagesSaysItFailed) {
    frame.Actions().Action(ID_HELP_FINDER)->trigger();
    QTest::keyClick(&frame, Qt::Key_F1);
    EXPECT_EQ(prompts.messages,
              (std::vector<std::string>{platform::kHelpLaunchFailed, platform::kHelpLaunchFailed}));
}

TEST_F(CommandSurfaceTest, F1InAnOpenMenuOrADialogAsksForHelp) {
    QMenu& file = OpenMenu("&File");
    QTest::keyClick(&file, Qt::Key_F1);
    EXPECT_EVENTUALLY(prompts.messages.size() == 1u);
    // Asking for help also has to close the menu; it must not stay open behind the message.
    EXPECT_FALSE(file.isVisible());

    WithModalDialog([this] { frame.Actions().Action(ID_APP_ABOUT)->trigger(); },
                    [this](QWidget& dialog) {
                        QTest::keyClick(&dialog, Qt::Key_F1);
                        // The list still holds the message from the menu, so the one from the
                        // dialog is the second.
                        EXPECT_EVENTUALLY(prompts.messages.size() == 2u);
                        dialog.close();
                    });
    EXPECT_EQ(prompts.messages,
              (std::vector<std::string>{platform::kHelpLaunchFailed, platform::kHelpLaunchFailed}));
}

// Catches what the desktop would open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Qt finds the slot by the name "Open" at run time. That is why the class needs Q_OBJECT and
    // the moc include at the end of the file, and why renaming the slot means changing the string
    // too.
    explicit OpenedUrls(const QStringList& schemes) : m_schemes(schemes) {
        for (const QString& scheme : m_schemes) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    // The handlers belong to the whole process and not to one test, so they are withdrawn before
    // their receiver goes.
    ~OpenedUrls() override {
        for (const QString& scheme : m_schemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls << url; }

private:
    QStringList m_schemes;
};

TEST_F(CommandSurfaceTest, WebSiteOpensOnlyWebAddresses) {
    // The schemes that must be refused are caught too. If one got through, it would appear in the
    // list instead of being handed to the desktop.
    OpenedUrls opened({"http", "https", "file", "ftp", "javascript"});
    // The test has written no WebSite entry yet, so the default address is expected.
    frame.Actions().Action(ID_HELP_WEB_SITE)->trigger();
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://www.orvanta.com/")});

    for (const char* address : {"file:///etc/passwd", "ftp://example.com/", "javascript:alert(1)",
                                "http://", "not an address"}) {
        profile.WriteProfileString("Settings", "WebSite", address);
        frame.Actions().Action(ID_HELP_WEB_SITE)->trigger();
    }
    // The setting is read again at each trigger, so the new address works in the running program.
    profile.WriteProfileString("Settings", "WebSite", "http://example.com/tessaron");
    frame.Actions().Action(ID_HELP_WEB_SITE)->trigger();
    EXPECT_EQ(opened.urls,
              (QList<QUrl>{QUrl("https://www.orvanta.com/"), QUrl("http://example.com/tessaron")}));
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace

#include "CommandSurfaceTest.moc"

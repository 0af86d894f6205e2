#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>

#include "app/AppCommands.h"
#include "app/AppStrings.h"
#include "app/FrameStatusBar.h"
#include "app/MainFrame.h"
#include "model/IterationsPrompt.h"
#include "model/SettingsPrompt.h"
#include "platform/keys/LockKeySource.h"
#include "support/QtWait.h"
#include "support/TestSupport.h"
#include "view/ViewSupport.h"

namespace framesupport {

// The window's status-bar panes as the user reads them: the message first, CAP and NUM last,
// and between them the pane that says the picture is past the precision while it shows.
class StatusPanes {
public:
    explicit StatusPanes(QMainWindow& window)
        : m_panes(window.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {}

    QString Message() const { return m_panes.front()->text(); }
    QString CapsPane() const { return m_panes.at(m_panes.size() - 2)->text(); }
    QString NumPane() const { return m_panes.back()->text(); }
    bool ShowsPastPrecision() const {
        return std::ranges::any_of(m_panes, [](const QLabel* pane) {
            return pane->text() == QLatin1String(kPastPrecisionPane) && !pane->isHidden();
        });
    }

private:
    QList<QLabel*> m_panes;
};

// Lock keys in the state the test sets.
class FakeLockKeys : public platform::LockKeySource {
public:
    platform::LockKeyState QueryLockKeys() override { return state; }

    platform::LockKeyState state;
};

// Settings and Iterations dialogs that are always cancelled.
class CancelledSettings : public SettingsPrompt, public IterationsPrompt {
public:
    bool AskResolution(std::int32_t&) override { return false; }
    bool AskIterations(IterationChoice&, double) override { return false; }
};

// The main window as the program builds it, with the application's commands at the end of the
// route, shown and with its first image drawn.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        frame.Router().AddTarget(appCommands);
        document.SetSettingsPrompt(&settingsDialog);
        document.SetIterationsPrompt(&settingsDialog);
        document.SendInitialUpdate();
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QApplication::setActiveWindow(&frame);
        EXPECT_EVENTUALLY(frame.View().GetCachedImage() != nullptr);
    }

    // The title is compared with the action's full text, so the ampersand of the shortcut belongs
    // to it, as in "&Zoom". Null when no menu has that text.
    QMenu* Menu(const QString& title) const {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // Opens a menu from the menu bar, as a click on its title does.
    QMenu& OpenMenu(const QString& title) {
        // The title must name a menu in the bar: an EXPECT records the failure and goes on, and
        // the menu is used right below.
        QMenu* menu = Menu(title);
        EXPECT_NE(menu, nullptr) << title.toStdString();
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                          frame.menuBar()->actionGeometry(menu->menuAction()).center());
        EXPECT_EVENTUALLY(QApplication::activePopupWidget() == menu);
        return *menu;
    }
    static QStringList Texts(const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* action : actions) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    }
    // Leaves the view with a valid selection, which is what enables Zoom In.
    void DragSquare() {
        QWidget* client = frame.View().viewport();
        QTest::mousePress(client, Qt::LeftButton, {}, QPoint(10, 20));
        QTest::mouseMove(client, QPoint(60, 40));
        QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(60, 40));
    }

    // Declaration order matters here: members are built top to bottom and destroyed in reverse.
    // The frame holds on to services declared above it and appCommands refers to the frame, so
    // each must come after what it uses.
    platform::MemoryProfile profile;
    CancelledSettings settingsDialog;
    CTessaronDoc document{profile};
    viewsupport::FakeKeys keys;
    ColumnEngine engine{2};
    viewsupport::PdfPrinters printers;
    testsupport::RecordingPrompts prompts;
    FakeLockKeys lockKeys;
    platform::DocTemplate docTemplate{appstrings::kDocTemplate};
    // Counts how often the window asked for a file to open; the empty answer stands for a
    // cancelled dialog.
    int openRequests = 0;
    CMainFrame frame{document, FrameServices{.keys = keys,
                                             .engine = engine,
                                             .printers = printers,
                                             .prompts = prompts,
                                             .askOpenPath =
                                                 [this](QWidget*) {
                                                     ++openRequests;
                                                     return std::optional<std::string>();
                                                 },
                                             .lockKeys = lockKeys,
                                             .profile = profile,
                                             .docTemplate = docTemplate}};
    CAppCommands appCommands{frame};
};

}  // namespace framesupport

/*
 * Tests that a window's saved geometry comes back from a settings profile, and that a window grows
 * for an image only as far as the screen allows. Each test gets its own window, scroll area and
 * profile, so nothing carries over from one test to the next. Expected positions and limits are
 * taken from the primary screen's available area.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "platform/settings/Profile.h"

namespace {

class WindowPlacement : public ::testing::Test {
protected:
    WindowPlacement() {
        window.setCentralWidget(view);
        window.resize(300, 250);
    }

    QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    platform::MemoryProfile profile;
    QMainWindow window;
    // Its initialiser runs before the constructor body, where setCentralWidget gives the window
    // ownership, so the fixture must not delete it.
    QAbstractScrollArea* view = new QAbstractScrollArea;
};

TEST_F(WindowPlacement, ThePlaceKeptComesBackAndOneOffEveryScreenComesOntoOne) {
    EXPECT_FALSE(RestoreWindowPlacement(window, profile)) << "nothing kept at the first start";
    window.setGeometry(QRect(Available().topLeft() + QPoint(20, 30), QSize(320, 240)));
    SaveWindowPlacement(window, profile);
    QMainWindow again;
    ASSERT_TRUE(RestoreWindowPlacement(again, profile));
    EXPECT_EQ(again.geometry(), window.geometry());

    // Starts 500 pixels beyond the corner, so only the 320 by 240 size can survive the restore.
    window.setGeometry(QRect(Available().bottomRight() + QPoint(500, 500), QSize(320, 240)));
    SaveWindowPlacement(window, profile);
    QMainWindow lost;
    ASSERT_TRUE(RestoreWindowPlacement(lost, profile));
    EXPECT_EQ(lost.geometry(), QRect(Available().topLeft(), QSize(320, 240)));
}

TEST_F(WindowPlacement, TheWindowGrowsToShowTheImageWithinTheScreenAndNeverShrinks) {
    window.show();
    GrowToShow(window, *view, QSize(400, 350));
    EXPECT_GE(view->maximumViewportSize().width(), 400);
    EXPECT_GE(view->maximumViewportSize().height(), 350);
    const QSize grown = window.size();
    GrowToShow(window, *view, QSize(100, 100));
    EXPECT_EQ(window.size(), grown);
    GrowToShow(window, *view, QSize(20000, 20000));
    EXPECT_LE(window.width(), Available().width());
    EXPECT_LE(window.height(), Available().height());
    // The frame adds the title bar and borders, which width and height leave out.
    EXPECT_TRUE(Available().contains(window.frameGeometry()));
}

TEST_F(WindowPlacement, AMaximisedWindowStaysAsItIs) {
    window.showMaximized();
    const QSize maximised = window.size();
    GrowToShow(window, *view, QSize(20000, 20000));
    EXPECT_EQ(window.size(), maximised);
    EXPECT_TRUE(window.isMaximized());
}

}  // namespace

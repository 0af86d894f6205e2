/*
 * Clicks and key presses on an up-down control and its edit box are checked against the steps the
 * control announces. DeltaPos carries the step and the position it starts from; the handler
 * records both and answers through result, where nonzero refuses the step.
 */
#include "platform/dialogs/UpDownControl.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "support/QtChildren.h"

namespace {

using platform::UpDownControl;
using platform::UpDownNotification;

// An edit box with the control attached, recording every step it is asked for.
class UpDownControlTest : public ::testing::Test {
protected:
    UpDownControlTest() {
        buddy.setGeometry(50, 10, 80, 24);
        buddy.setText(QStringLiteral("text"));
        control.resize(16, 10);
        control.SetBuddy(buddy);
        QObject::connect(&control, &UpDownControl::DeltaPos, [this](UpDownNotification& n) {
            steps.push_back(n.iDelta);
            positions.push_back(n.iPos);
            n.result = refuse ? 1 : 0;
        });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared before its children, so they are destroyed first and leave it; a window destroyed
    // earlier would try to delete them.
    QWidget window;
    QLineEdit buddy{&window};
    UpDownControl control{&window};
    std::vector<int> steps;
    std::vector<int> positions;
    bool refuse = false;
};

// The control's 16 pixels come out of the buddy: 50 + 16 = 66 and 80 - 16 = 64. The buddy's height
// of 24 replaces the control's 10.
TEST_F(UpDownControlTest, AttachesToTheBuddysLeftEdge) {
    EXPECT_EQ(control.geometry(), QRect(50, 10, 16, 24));
    EXPECT_EQ(buddy.geometry(), QRect(66, 10, 64, 24));
    EXPECT_EQ(ArrowButton(control, Qt::UpArrow).geometry(), QRect(0, 0, 16, 12));
    EXPECT_EQ(ArrowButton(control, Qt::DownArrow).geometry(), QRect(0, 12, 16, 12));
}

TEST_F(UpDownControlTest, ArrowsAndKeysInTheBuddyAskForStepsAndLeaveTheBuddyAlone) {
    control.SetRange(100, 2000);
    QTest::mouseClick(&ArrowButton(control, Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(&ArrowButton(control, Qt::DownArrow), Qt::LeftButton);
    QTest::keyClick(&buddy, Qt::Key_Up);
    QTest::keyClick(&buddy, Qt::Key_Down);
    QTest::keyClick(&buddy, Qt::Key_Down);
    EXPECT_EQ(steps, (std::vector<int>{1, -1, 1, -1, -1}));
    // The last Down starts at the lower limit, 100, and is announced all the same.
    EXPECT_EQ(positions, (std::vector<int>{100, 101, 100, 101, 100}));
    EXPECT_EQ(buddy.text(), "text");
    EXPECT_FALSE(ArrowButton(control, Qt::UpArrow).hasFocus() ||
                 ArrowButton(control, Qt::DownArrow).hasFocus());
}

TEST_F(UpDownControlTest, ARefusedStepKeepsThePositionAndAnInvertedRangeTurnsTheArrows) {
    control.SetRange(10, 0);
    // Up heads for the second limit, 0, hence -1; the position is already there and stays.
    QTest::mouseClick(&ArrowButton(control, Qt::UpArrow), Qt::LeftButton);
    EXPECT_EQ(control.GetPos(), 0);
    refuse = true;
    // Accepted, this +1 would move the position to 1.
    QTest::mouseClick(&ArrowButton(control, Qt::DownArrow), Qt::LeftButton);
    EXPECT_EQ(control.GetPos(), 0);
    EXPECT_EQ(steps, (std::vector<int>{-1, 1}));
}

}  // namespace

/*
 * Follows a WaitCursor through Qt's stack of override cursors: Poll puts the cursor up once the
 * delay has passed, and the destructor takes it down, also when an exception unwinds the task.
 */
#include "platform/windows/WaitCursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Qt::CursorShape Shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, ShowsOnlyOnceTheTaskOutlastsTheDelayAndGoesWithIt) {
    {
        // An hour cannot pass during the test, so this poll comes too early.
        platform::WaitCursor patient(std::chrono::hours(1));
        patient.Poll();
        EXPECT_EQ(Shown(), Qt::ArrowCursor);
    }
    {
        platform::WaitCursor prompt(std::chrono::milliseconds(0));
        EXPECT_EQ(Shown(), Qt::ArrowCursor);  // not before the task polls it
        prompt.Poll();
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        prompt.Poll();  // once shown, it stays put
    }
    // A second push by the repeated poll would leave a cursor behind here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        platform::WaitCursor failing(std::chrono::milliseconds(0));
        failing.Poll();
        throw std::runtime_error("the task failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

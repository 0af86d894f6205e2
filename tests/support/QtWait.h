#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Handles Qt's events until the condition holds, for up to five seconds; the test fails
// otherwise. (QtTest's own QTRY macros report to a log that GoogleTest never reads.)
#define EXPECT_EVENTUALLY(condition) \
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) << #condition
#define ASSERT_EVENTUALLY(condition) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) << #condition

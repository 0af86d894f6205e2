#include "platform/windows/FloatingBarReshaper.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolBar>

#include "support/QtWait.h"

namespace {

// A bar without a main window is a window of its own, as a floating bar is.
TEST(FloatingBarReshaper, DraggingTheCornerStandsTheButtonsInAColumnAndBackInARow) {
    QToolBar bar;
    // Wider than the pull downwards, so that only the way of the pull decides.
    for (int button = 0; button < 12; ++button) {
        bar.addAction(QStringLiteral("Button %1").arg(button));
    }
    new platform::FloatingBarReshaper(bar);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    ASSERT_TRUE(bar.isFloating());
    const QSize row = bar.size();

    const QPoint corner(bar.width() - 2, bar.height() - 2);
    QTest::mousePress(&bar, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&bar, corner + QPoint(10, 120));
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_GT(bar.height(), bar.width());
    QTest::mouseMove(&bar, corner + QPoint(150, 0));
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, corner + QPoint(150, 0));
    EXPECT_EQ(bar.size(), row);

    // A press away from the corner leaves the shape alone.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(row.width() / 2, 2));
    QTest::mouseMove(&bar, QPoint(row.width() / 2, 200));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(row.width() / 2, 200));
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
}

}  // namespace

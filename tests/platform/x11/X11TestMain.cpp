#include <gtest/gtest.h>

#include <QApplication>

// Runs GoogleTest inside a QApplication on the X display; without one the application runs
// offscreen and the tests skip. Listing the tests needs no application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

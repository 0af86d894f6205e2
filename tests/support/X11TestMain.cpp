#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "support/VirtualDisplay.h"

// Runs GoogleTest inside a QApplication on an X server of its own, never on the user's
// display; where Xvfb cannot start the application runs offscreen and the tests skip. Listing
// the tests needs no application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const testsupport::VirtualDisplay server;
    if (server.Failure().isEmpty()) {
        qputenv("DISPLAY", server.Display().toLocal8Bit());
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(server.Failure()));
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

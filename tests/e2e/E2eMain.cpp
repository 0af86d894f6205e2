#include <gtest/gtest.h>

#include <QApplication>

// The scenarios drive other processes. The application object serves QProcess and draws texts
// with the program's default font, to be found on the screen; it needs no display of its own.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

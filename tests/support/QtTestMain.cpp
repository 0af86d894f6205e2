#include <gtest/gtest.h>

#include <QApplication>

// Runs GoogleTest inside a QApplication, on the platform QT_QPA_PLATFORM names, else offscreen.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

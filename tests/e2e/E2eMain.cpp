#include <gtest/gtest.h>

#include <QCoreApplication>

// The scenarios drive other processes; the application object only serves QProcess.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

#include "platform/process/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>
#include <vector>

#include "support/QtWait.h"

namespace {

std::vector<int> s_before;

void NoteBefore(int signal) {
    s_before.push_back(signal);
}

// Each signal reaches the event loop as a call; afterwards the handlers there were are back.
TEST(TerminationSignals, EachSignalComesAsACallOnTheLoopAndTheOldHandlersComeBack) {
    for (const int signal : platform::TerminationSignals::kSignals) {
        std::signal(signal, NoteBefore);
    }
    std::vector<int> received;
    {
        const platform::TerminationSignals listening(
            [&](int signal) { received.push_back(signal); });
        for (const int signal : platform::TerminationSignals::kSignals) {
            std::raise(signal);
        }
        EXPECT_TRUE(received.empty()) << "the call waits for the loop";
        EXPECT_EVENTUALLY(received.size() == 3);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
    std::raise(SIGHUP);
    EXPECT_EQ(s_before, std::vector<int>{SIGHUP});
    for (const int signal : platform::TerminationSignals::kSignals) {
        std::signal(signal, SIG_DFL);
    }
}

// A signal the program was started with ignored, as nohup ignores SIGHUP and a shell SIGINT for
// a job in the background, stays ignored: it ends nothing.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    std::vector<int> received;
    {
        const platform::TerminationSignals listening(
            [&](int signal) { received.push_back(signal); });
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        EXPECT_EVENTUALLY(!received.empty());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
    EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
}

// Told to, the object leaves the signals ignored at its end: what comes then ends nothing.
TEST(TerminationSignals, SignalsThatComeAfterAnEndThatIgnoresThemEndNothing) {
    s_before.clear();
    for (const int signal : platform::TerminationSignals::kSignals) {
        std::signal(signal, NoteBefore);
    }
    {
        platform::TerminationSignals listening([](int) {});
        listening.IgnoreAfterwards();
    }
    for (const int signal : platform::TerminationSignals::kSignals) {
        std::raise(signal);
        EXPECT_EQ(std::signal(signal, SIG_DFL), SIG_IGN) << signal;
    }
    EXPECT_EQ(s_before, std::vector<int>{});
}

}  // namespace

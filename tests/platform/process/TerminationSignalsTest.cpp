#include "platform/process/TerminationSignals.h"

#include <gtest/gtest.h>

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

}  // namespace

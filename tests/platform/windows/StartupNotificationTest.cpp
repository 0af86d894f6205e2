/*
 * Checks how a time is read from the end of a startup id, and how the message that ends a
 * notification is quoted, closed with a NUL and cut into 20-byte pieces.
 */
#include "platform/windows/StartupNotification.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StartupNotification, TheIdsTimeIsTheNumberAfterItsLastTimeMark) {
    EXPECT_EQ(platform::StartupIdTime("launcher/tessaron/1-2-host_TIME1234"), 1234U);
    // The largest 32-bit value still reads; one more, in the list below, gives no time.
    EXPECT_EQ(platform::StartupIdTime("a_TIME1_TIME4294967295"), 4294967295U);
    for (const char* id : {"", "no-time", "x_TIME", "x_TIME12a", "x_TIME-3", "x_TIME4294967296"}) {
        EXPECT_FALSE(platform::StartupIdTime(id)) << id;
    }
}

// The pieces put together spell the message and its closing NUL, then only padding.
TEST(StartupNotification, TheRemoveMessageComesInPiecesOfTwentyBytes) {
    const auto spelled = [](const std::string& id) {
        std::string text;
        for (const platform::StartupMessagePiece& piece : platform::StartupRemoveMessage(id)) {
            text.append(piece.data(), piece.size());
        }
        return text;
    };
    // 19 characters and the NUL: exactly one piece.
    EXPECT_EQ(spelled("abcdef"), std::string("remove: ID=\"abcdef\"\0", 20));
    // One letter more makes 20 characters and the NUL, 21 bytes, so a second piece is needed and
    // 19 bytes of it are padding.
    const std::string twoPieces = spelled("abcdefg");
    EXPECT_EQ(twoPieces.size(), 40U);
    EXPECT_EQ(twoPieces, "remove: ID=\"abcdefg\"" + std::string(20, '\0'));
    EXPECT_EQ(spelled("a \"b\\"),
              std::string("remove: ID=\"a \\\"b\\\\\"") + std::string(20, '\0'));
}

}  // namespace

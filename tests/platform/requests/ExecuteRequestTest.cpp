/*
 * Checks the text form of requests to open or print a file, in both directions:
 * ParseExecuteRequest turns a string into a kind, a path and optional names, and
 * FormatExecuteRequest writes such a string. Both give an empty result for what they refuse. The
 * tests pin the exact spelling, the number of arguments each verb takes and the length bounds,
 * since a string written by one side has to be readable by the other.
 */
#include "platform/requests/ExecuteRequest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::ExecuteRequest;
using Kind = ExecuteRequest::Kind;

TEST(ExecuteRequest, ReadsTheThreeRequests) {
    const auto open = platform::ParseExecuteRequest("[open(\"/home/me/Sea Horse, 2.tsn\")]");
    // ASSERT rather than EXPECT, because the lines below dereference the result.
    ASSERT_TRUE(open);
    EXPECT_EQ(open->kind, Kind::Open);
    EXPECT_EQ(open->path, "/home/me/Sea Horse, 2.tsn");

    const auto print = platform::ParseExecuteRequest("[print(\"/a.tsn\")]");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->kind, Kind::Print);
    EXPECT_EQ(print->path, "/a.tsn");

    // Driver and port follow the printer. An empty driver is accepted here, whereas an empty
    // printer is among the refused cases below.
    const auto printTo =
        platform::ParseExecuteRequest("[printto(\"/a.tsn\",\"Office PDF\",\"\",\"usb:1\")]");
    ASSERT_TRUE(printTo);
    EXPECT_EQ(printTo->kind, Kind::PrintTo);
    EXPECT_EQ(printTo->path, "/a.tsn");
    EXPECT_EQ(printTo->printer, "Office PDF");
    EXPECT_EQ(printTo->driver, "");
    EXPECT_EQ(printTo->port, "usb:1");
}

// The launch's ids ride on an open; the one-argument open an older client sends stays valid.
TEST(ExecuteRequest, AnOpenCarriesTheLaunchsIdsWhenItHasThem) {
    const auto open = platform::ParseExecuteRequest(
        "[open(\"/a.tsn\",\"launcher/tessaron/1-2-host_TIME1234\",\"\")]");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->kind, Kind::Open);
    EXPECT_EQ(open->path, "/a.tsn");
    EXPECT_EQ(open->activation.startupId, "launcher/tessaron/1-2-host_TIME1234");
    EXPECT_EQ(open->activation.token, "");
    // Leaving the ids out isn't an error: the request parses, with an empty activation.
    EXPECT_TRUE(platform::ParseExecuteRequest("[open(\"/a.tsn\")]")->activation.IsEmpty());

    // The id is exactly as long as a name may be, so this also covers the upper bound in both
    // directions.
    const std::string id(platform::kMaxNameLength, 'i');
    const platform::LaunchActivation both{id, "a token"};
    EXPECT_EQ(platform::FormatExecuteRequest({Kind::Open, "/a.tsn", {}, {}, {}, both}),
              "[open(\"/a.tsn\",\"" + id + "\",\"a token\")]");
    EXPECT_EQ(
        platform::ParseExecuteRequest("[open(\"/a.tsn\",\"" + id + "\",\"a token\")]")->activation,
        both);
    // One id is enough. The missing one is still written, as an empty pair of quotes, so that the
    // token stays in third place.
    EXPECT_EQ(platform::FormatExecuteRequest({Kind::Open, "/a.tsn", {}, {}, {}, {"", "t"}}),
              "[open(\"/a.tsn\",\"\",\"t\")]");
    // A quote inside an id would end the argument early, so nothing is written at all.
    EXPECT_FALSE(platform::FormatExecuteRequest({Kind::Open, "/a.tsn", {}, {}, {}, {"a\"b", ""}}));
}

class RefusedRequests : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedRequests, ChangeNothing) {
    EXPECT_FALSE(platform::ParseExecuteRequest(GetParam()));
}

// Most of these are one slip away from a valid request: a capital letter, a space outside the
// quotes, a missing quote or bracket, a relative path, a second request behind the first. The
// argument count is strict too: open takes one or three, print one, printto four. The case with a
// zero byte passes its length, 14, because a string built from the bare literal would stop at that
// byte and test only a cut-off request.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRequests,
    ::testing::Values(
        "", "[open]", "[Open(\"/a.tsn\")]", " [open(\"/a.tsn\")]", "[open(/a.tsn)]",
        "[open(\"/a.tsn)]", "[open(\"/a.tsn\")", "[open(\"/a.tsn\")] ",
        "[open(\"/a.tsn\")][open(\"/b.tsn\")]", "[open(\"/a.tsn\",\"x\")]", "[open(\"a.tsn\")]",
        "[open(\"\")]", "[open(\"/a\"b.tsn\")]", std::string("[open(\"/a\0b\")]", 14),
        "[open(\"/a\nb\")]", "[print(\"/a.tsn\",\"p\",\"d\",\"o\")]", "[printto(\"/a.tsn\")]",
        "[printto(\"/a.tsn\",\"\",\"d\",\"o\")]", "[printto(\"/a.tsn\", \"p\",\"d\",\"o\")]",
        "[printto(\"/a.tsn\",\"p\",\"d\")]", "[close(\"/a.tsn\")]",
        // One byte over the bounds: a path of 4097 bytes, a printer, driver or port of 256.
        "[open(\"/" + std::string(4096, 'a') + "\")]",
        "[printto(\"/a\",\"" + std::string(256, 'p') + "\",\"\",\"\")]",
        "[printto(\"/a\",\"p\",\"" + std::string(256, 'd') + "\",\"\")]",
        "[printto(\"/a\",\"p\",\"\",\"" + std::string(256, 'o') + "\")]",
        // An open with the launch's ids: neither given, one too long, one with a backslash or a
        // byte outside printable ASCII, a print with them.
        "[open(\"/a\",\"\",\"\")]", "[open(\"/a\",\"" + std::string(256, 'i') + "\",\"\")]",
        "[open(\"/a\",\"\",\"" + std::string(256, 't') + "\")]", "[open(\"/a\",\"x\\\\y\",\"\")]",
        "[open(\"/a\",\"\",\"t\xc3\xa9\")]", "[print(\"/a\",\"id\",\"t\")]",
        "[open(\"a\",\"id\",\"t\")]"));

// The bounds themselves: a path of 4096 bytes, names of 255.
TEST(ExecuteRequest, AcceptsArgumentsUpToTheirBounds) {
    // The slash counts towards the bound: 1 + 4095 = 4096 bytes. One more is refused above.
    const std::string path = "/" + std::string(4095, 'a');
    const auto open = platform::ParseExecuteRequest("[open(\"" + path + "\")]");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->path.size(), 4096U);
    const std::string name(255, 'p');
    // Printer, driver and port are all at 255 bytes at once, so the bound holds for each name and
    // not for their sum.
    EXPECT_TRUE(platform::ParseExecuteRequest("[printto(\"/a\",\"" + name + "\",\"" + name +
                                              "\",\"" + name + "\")]"));
}

TEST(ExecuteRequest, IsWrittenAsItIsReadOrNotAtAll) {
    // Spaces and commas need no escaping, since the quotes delimit the path.
    EXPECT_EQ(
        platform::FormatExecuteRequest({Kind::Open, "/home/me/Sea Horse, 2.tsn", {}, {}, {}, {}}),
        "[open(\"/home/me/Sea Horse, 2.tsn\")]");
    EXPECT_EQ(platform::FormatExecuteRequest({Kind::PrintTo, "/a.tsn", "Office", "", "usb:1", {}}),
              "[printto(\"/a.tsn\",\"Office\",\"\",\"usb:1\")]");
    // What the parser would refuse is not written either: a relative path, a quote, a line break,
    // and a path one byte too long, as the slash comes on top of kMaxPathLength letters.
    for (const std::string& path :
         {std::string("a.tsn"), std::string("/a\"b.tsn"), std::string("/a\nb.tsn"),
          "/" + std::string(platform::kMaxPathLength, 'a')}) {
        EXPECT_FALSE(platform::FormatExecuteRequest({Kind::Open, path, {}, {}, {}, {}})) << path;
    }
}

}  // namespace

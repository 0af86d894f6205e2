#include "platform/document/RecentFileList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/settings/Profile.h"

namespace {

struct NameCase {
    std::string path;
    std::string currentDirectory;
    std::string shown;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.path << " in " << c.currentDirectory;
}

std::string Repeated(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

class DisplayNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTable, FitsThirtyCharactersWithoutCuttingTheName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(platform::GetDisplayName(c.path, c.currentDirectory, 30), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNameTable,
    ::testing::Values(
        // Short paths stay whole; exactly 30 characters still fit.
        NameCase{"/home/me/a.tsn", "/tmp", "/home/me/a.tsn"},
        NameCase{"/home/me/docs/abcdefghijkl.tsn", "/", "/home/me/docs/abcdefghijkl.tsn"},
        // Long folders give way to "..." one whole folder at a time.
        NameCase{"/home/me/fractals/deep/zooms/seahorse.tsn", "/tmp",
                 "/.../deep/zooms/seahorse.tsn"},
        NameCase{"/home/me/fractals/deepest/zooms/seahorse.tsn", "/tmp", "/.../zooms/seahorse.tsn"},
        NameCase{"/home/me/a-rather-long-folder/seahorse.tsn", "", "/.../seahorse.tsn"},
        // A name too long for even "/.../" is shown alone and whole.
        NameCase{"/home/me/a-very-long-document-name-here.tsn", "/tmp",
                 "a-very-long-document-name-here.tsn"},
        // A file in the current directory by its name alone, a deeper one by its path.
        NameCase{"/home/me/fractals/deep/zooms/seahorse.tsn", "/home/me/fractals/deep/zooms",
                 "seahorse.tsn"},
        NameCase{"/home/me/sub/a.tsn", "/home/me/", "/home/me/sub/a.tsn"},
        NameCase{"/home/me/a.tsn", "/home/me/", "a.tsn"},
        // However long the path, whole folders give way and the name stays.
        NameCase{Repeated("/a", 2000) + "/seahorse.tsn", "/tmp", "/.../a/a/a/a/a/a/seahorse.tsn"},
        // Characters count, not bytes.
        NameCase{"/home/me/éééééééééééééééé.tsn", "", "/home/me/éééééééééééééééé.tsn"}));

TEST(RecentFileList, MenuTextNumbersEntriesAndDoublesAmpersands) {
    platform::RecentFileList list(4);
    list.Add("/home/me/Tom & Jerry.tsn");
    list.Add("/work/b.tsn");
    EXPECT_EQ(list.GetMenuText(0, "/work"), "&1 b.tsn");
    EXPECT_EQ(list.GetMenuText(1, "/work"), "&2 /home/me/Tom && Jerry.tsn");
}

TEST(RecentFileList, AddMovesToTheTopAndKeepsFour) {
    platform::RecentFileList list(4);
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"}) {
        list.Add(path);
    }
    list.Add("/c");
    ASSERT_EQ(list.GetSize(), 4U);
    EXPECT_EQ(list[0], "/c");
    EXPECT_EQ(list[1], "/e");
    EXPECT_EQ(list[2], "/d");
    EXPECT_EQ(list[3], "/b");
    list.Remove("/e");
    EXPECT_EQ(list[1], "/d");
    EXPECT_EQ(list.GetSize(), 3U);
}

TEST(RecentFileList, RoundTripThroughTheProfileClearsTheSectionFirst) {
    platform::MemoryProfile profile;
    profile.WriteProfileString("Recent File List", "File1", "/old1");
    profile.WriteProfileString("Recent File List", "File3", "/old3");
    profile.WriteProfileString("Recent File List", "File4", "/old4");

    platform::RecentFileList list(4);
    list.ReadList(profile);
    ASSERT_EQ(list.GetSize(), 3U);
    EXPECT_EQ(list[1], "/old3");
    list.Remove("/old1");
    list.WriteList(profile);

    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "-"), "/old3");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", "-"), "/old4");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File3", "-"), "-");
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File4", "-"), "-");
}

// A path the system cannot open (PATH_MAX, 4096 bytes with the closing NUL) is no entry: a
// hostile settings file cannot fill the menu with it.
TEST(RecentFileList, ReadingDropsPathsLongerThanTheSystemTakes) {
    platform::MemoryProfile profile;
    const std::string longest = std::string("/").append(4094, 'a');
    profile.WriteProfileString("Recent File List", "File1", longest);
    profile.WriteProfileString("Recent File List", "File2", longest + "b");
    profile.WriteProfileString("Recent File List", "File3", std::string("/").append(100000, 'c'));
    profile.WriteProfileString("Recent File List", "File4", "/d.tsn");

    platform::RecentFileList list(4);
    list.ReadList(profile);
    ASSERT_EQ(list.GetSize(), 2U);
    EXPECT_EQ(list[0], longest);
    EXPECT_EQ(list[1], "/d.tsn");
}

}  // namespace

/*
 * Checks how the home folder and the per-user folders follow from environment variables, including
 * the fallbacks when a variable is empty or holds a relative path.
 */
#include "platform/process/UserFolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace {

using platform::UserFolder;
using platform::UserHome;
using testsupport::ScopedVariable;

// Looks up the effective user, and gives an empty string if that user has no entry.
std::string HomeInPasswordDatabase() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_dir : "";
}

// Without a usable $HOME the home is the password database's, never the root folder.
TEST(UserFolders, TheHomeComesFromHomeElseFromThePasswordDatabase) {
    {
        const ScopedVariable home("HOME", "/home/someone");
        EXPECT_EQ(UserHome(), "/home/someone");
    }
    for (const char* unusable : {"", "relative/home"}) {
        const ScopedVariable home("HOME", unusable);
        EXPECT_EQ(UserHome(), HomeInPasswordDatabase()) << unusable;
        // Without this check, an empty home on both sides would satisfy the comparison above.
        EXPECT_NE(UserHome(), "");
    }
}

TEST(UserFolders, AnAbsoluteVariableNamesTheFolderAndAnythingElseFallsBackUnderTheHome) {
    const ScopedVariable home("HOME", "/home/someone");
    const ScopedVariable data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(UserFolder("XDG_DATA_HOME", "/.local/share"), "/data");
    // "data" is refused for being relative, so the second argument is appended to the home.
    for (const char* unusable : {"", "data"}) {
        const ScopedVariable config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(UserFolder("XDG_CONFIG_HOME", "/.config"), "/home/someone/.config");
    }
}

}  // namespace

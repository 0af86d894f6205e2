/*
 * Checks, case by case, which Qt platform list follows from the displays in the environment and
 * from whether a window is needed. Each row of the table becomes a test of its own, named after
 * its first field.
 */
#include <gtest/gtest.h>

#include "app/QtPlatformChoice.h"

namespace {

// The environment holds, in order, the user's own choice, the X display and the Wayland display;
// an empty string means not set.
struct Case {
    const char* what;
    DisplayEnvironment environment;
    bool windowless;
    const char* platform;
};

class QtPlatformChoice : public ::testing::TestWithParam<Case> {};

TEST_P(QtPlatformChoice, FollowsTheDisplaysThereAre) {
    EXPECT_EQ(QtPlatformFor(GetParam().environment, GetParam().windowless), GetParam().platform);
}

// An empty result leaves the choice to Qt, as when the user has already chosen. Windowless runs
// append "offscreen" as a last resort: displays ":1" and "wayland-0" give "xcb;wayland", and
// "xcb;wayland;offscreen" when printing. The names must be unique and free of blanks, since they
// become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtPlatformChoice,
    ::testing::Values(Case{"X11", {"", ":0", ""}, false, "xcb"},
                      Case{"WaylandWithXWayland", {"", ":1", "wayland-0"}, false, "xcb;wayland"},
                      Case{"WaylandAlone", {"", "", "wayland-0"}, false, ""},
                      Case{"UsersChoiceStands", {"wayland", ":1", "wayland-0"}, false, ""},
                      Case{"NoDisplay", {"", "", ""}, false, ""},
                      Case{"PrintingWithoutADisplay", {"", "", ""}, true, "offscreen"},
                      Case{"PrintingOnWayland", {"", "", "wayland-0"}, true, "wayland;offscreen"},
                      Case{"PrintingOnX11", {"", ":0", ""}, true, "xcb;offscreen"},
                      Case{"PrintingOnWaylandWithXWayland",
                           {"", ":1", "wayland-0"},
                           true,
                           "xcb;wayland;offscreen"},
                      Case{"PrintingAsTheUserChose", {"xcb", ":0", ""}, true, ""}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.what); });

}  // namespace

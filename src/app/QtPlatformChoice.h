#pragma once

#include <string>

// What the environment says about the displays there are, each value empty when unset.
struct DisplayEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM: the user's own choice of Qt platform
    std::string x11Display;      // DISPLAY: an X server, or XWayland on a Wayland desktop
    std::string waylandDisplay;  // WAYLAND_DISPLAY
};

// The Qt platforms the program asks for, in the order Qt tries them, or empty to leave the
// choice to Qt. The user's choice stands. Wherever an X server is there, X11 first: only there
// can the program read the Esc key and the lock keys while a render holds the event loop, so on
// a Wayland desktop it runs through XWayland. Commands that need no window end on the offscreen
// platform where no display answers.
std::string QtPlatformFor(const DisplayEnvironment& environment, bool windowless);

// The environment of this process.
DisplayEnvironment CurrentDisplayEnvironment();

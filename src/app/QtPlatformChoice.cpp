#include "app/QtPlatformChoice.h"

#include <cstdlib>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

// Qt tries the platforms listed in turn and takes the first whose display answers.
std::string QtPlatformFor(const DisplayEnvironment& environment, bool windowless) {
    if (!environment.qtPlatform.empty()) {
        return {};
    }
    std::string platforms;
    const auto add = [&](const char* platform) {
        platforms += platforms.empty() ? platform : std::string(";") + platform;
    };
    if (!environment.x11Display.empty()) {
        add("xcb");
    }
    // A window goes to Wayland only where X11 is missing or does not answer: Qt's own choice.
    if (!environment.waylandDisplay.empty() && (windowless || !platforms.empty())) {
        add("wayland");
    }
    if (windowless) {
        add("offscreen");
    }
    return platforms;
}

DisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

#pragma once

#include <string>

class QWidget;

namespace platform {

// Brings the shown window forward for a launch that another process was given, so that a window
// manager that keeps windows from stealing the focus lets it come to the front. On X11 the window
// takes the launch's start-up id (_NET_STARTUP_ID) and the time of the user's action in it
// (_NET_WM_USER_TIME), and asks to be activated with that time (_NET_ACTIVE_WINDOW); on Wayland
// Qt activates it with the launch's token.
void ActivateForLaunch(QWidget& window, const std::string& startupId, const std::string& token);

// Ends the X11 start-up notification with this id, as a process that showed no window of its own
// must: the launcher's busy cursor and task-bar entry go. A Wayland token ends with its use.
void EndStartupNotification(const std::string& startupId);

}  // namespace platform

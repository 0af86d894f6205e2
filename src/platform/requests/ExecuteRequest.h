#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a launcher hands the program it starts, so that the window it brings up may take the
// focus: the X11 start-up notification's id (DESKTOP_STARTUP_ID) and the Wayland activation
// token (XDG_ACTIVATION_TOKEN), each empty when not given.
struct LaunchActivation {
    std::string startupId;
    std::string token;

    bool IsEmpty() const { return startupId.empty() && token.empty(); }
    bool operator==(const LaunchActivation&) const = default;
};

// One request another program sends to the running one:
// [open("path")], [print("path")] or [printto("path","printer","driver","port")]. An open may
// carry the launch's ids for the window to raise itself with, [open("path","id","token")],
// where at least one of the two is not empty; the one-argument form stays for every client.
struct ExecuteRequest {
    enum class Kind { Open, Print, PrintTo };

    Kind kind = Kind::Open;
    std::string path;
    std::string printer;
    std::string driver;
    std::string port;
    LaunchActivation activation;

    bool operator==(const ExecuteRequest&) const = default;
};

inline constexpr std::size_t kMaxPathLength = 4096;
inline constexpr std::size_t kMaxNameLength = 255;  // printer, driver, port and the launch's ids
inline constexpr std::size_t kMaxRequestLength = 8192;

// An id or token as a launcher writes it: at most kMaxNameLength printable ASCII characters,
// without a double quote or a backslash. Others are not passed on.
bool IsLaunchId(std::string_view id);

// The request the text spells exactly, or nothing. Arguments hold no double quote and no
// control character; the path is absolute, the printer's name is not empty.
std::optional<ExecuteRequest> ParseExecuteRequest(std::string_view text);

// The text of the request, or nothing when an argument cannot be sent in one.
std::optional<std::string> FormatExecuteRequest(const ExecuteRequest& request);

}  // namespace platform

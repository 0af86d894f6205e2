#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One request another program sends to the running one:
// [open("path")], [print("path")] or [printto("path","printer","driver","port")].
struct ExecuteRequest {
    enum class Kind { Open, Print, PrintTo };

    Kind kind = Kind::Open;
    std::string path;
    std::string printer;
    std::string driver;
    std::string port;
};

inline constexpr std::size_t kMaxPathLength = 4096;
inline constexpr std::size_t kMaxNameLength = 255;  // printer, driver and port
inline constexpr std::size_t kMaxRequestLength = 8192;

// The request the text spells exactly, or nothing. Arguments hold no double quote and no
// control character; the path is absolute, the printer's name is not empty.
std::optional<ExecuteRequest> ParseExecuteRequest(std::string_view text);

// The text of the request, or nothing when an argument cannot be sent in one.
std::optional<std::string> FormatExecuteRequest(const ExecuteRequest& request);

}  // namespace platform

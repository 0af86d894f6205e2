#include "StartupNotification.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace platform {

std::optional<std::uint32_t> StartupIdTime(std::string_view id) {
    const std::size_t mark = id.rfind("_TIME");
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = id.substr(mark + 5);
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return time;
}

// A quoted value takes a backslash before a quote or a backslash.
std::vector<StartupMessagePiece> StartupRemoveMessage(std::string_view id) {
    std::string message = "remove: ID=\"";
    for (const char c : id) {
        if (c == '"' || c == '\\') {
            message += '\\';
        }
        message += c;
    }
    message += '"';
    message += '\0';
    std::vector<StartupMessagePiece> pieces((message.size() + kStartupMessagePiece - 1) /
                                            kStartupMessagePiece);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        pieces[index].fill('\0');
        const std::size_t start = index * kStartupMessagePiece;
        const std::size_t length = std::min(kStartupMessagePiece, message.size() - start);
        std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(start), length,
                    pieces[index].begin());
    }
    return pieces;
}

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// What an X11 client message carries of a start-up notification message.
inline constexpr std::size_t kStartupMessagePiece = 20;
using StartupMessagePiece = std::array<char, kStartupMessagePiece>;

// The time of the user's action that a start-up notification id carries after "_TIME", which a
// window manager compares with the active window's to let the new window take the focus.
std::optional<std::uint32_t> StartupIdTime(std::string_view id);

// The message that ends the start-up notification with this id, remove: ID="...", and the NUL
// that ends it, in the pieces X11 client messages carry, the last padded with NULs.
std::vector<StartupMessagePiece> StartupRemoveMessage(std::string_view id);

}  // namespace platform

#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace platform {

// Sends one request line to the program listening at socketPath, as any client of its remote
// requests does, and returns the reply line without its line end; nothing when no program
// answers there within the time given.
std::optional<std::string> SendRequest(const std::string& socketPath, const std::string& request,
                                       std::chrono::milliseconds wait);

}  // namespace platform

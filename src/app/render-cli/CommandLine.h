#pragma once

#include <optional>
#include <string>

// What tessaron-render was asked to do.
struct RenderRequest {
    std::string document;
    std::string output;
    int threads = 0;  // 0: one per core
};

struct ParsedCommandLine {
    std::optional<RenderRequest> request;
    std::string error;  // why there is no request
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

constexpr const char* kUsage =
    "Usage: tessaron-render DOCUMENT OUTPUT [--threads N]\n"
    "Renders the current region of a .tsn document at its resolution\n"
    "and writes it as PNG, PPM or BMP by OUTPUT's extension.\n";

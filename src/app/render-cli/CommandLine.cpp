#include "CommandLine.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace {

// More threads than this only costs memory and start-up time.
constexpr int kMaxThreads = 256;

std::optional<int> ParseThreadCount(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxThreads) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    RenderRequest request;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--threads") {
            paths.emplace_back(argument);
            continue;
        }
        const std::optional<int> threads =
            i + 1 < argc ? ParseThreadCount(argv[++i]) : std::nullopt;
        if (!threads) {
            parsed.error =
                "--threads needs a whole number from 0 to 256 (0 for one thread per core).";
            return parsed;
        }
        request.threads = *threads;
    }
    if (paths.size() != 2) {
        parsed.error = "Give one document and one output file.";
        return parsed;
    }
    request.document = paths[0];
    request.output = paths[1];
    parsed.request = request;
    return parsed;
}

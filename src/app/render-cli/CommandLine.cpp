/*
 * Turns the arguments into a RenderRequest, or into the text that says why there is none. Help and
 * version are looked for first and win over any fault. After that, one pass from left to right
 * sorts the arguments into paths and options, with a table giving each option's limits, target
 * field and message. The first fault ends the pass, and the request is set only when exactly two
 * paths were found.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "model/IterationLimit.h"

namespace {

// An option that takes a whole number within limits.
struct NumberOption {
    std::string_view name;
    int lowest;
    int highest;
    // A pointer to member, so that the single assignment in ParseCommandLine serves every row of
    // the table.
    int RenderRequest::*field;
    const char* error;
};

constexpr NumberOption kNumberOptions[] = {
    // More threads than 256 only cost memory and start-up time.
    {"--threads", 0, 256, &RenderRequest::threads,
     "--threads needs a whole number from 0 to 256 (0 for one per processor)."},
    {"--png-compression", 0, 9, &RenderRequest::pngCompression,
     "--png-compression needs a whole number from 0 (fastest) to 9 (smallest)."},
    {"--iterations", kMinIterationLimit, kMaxIterationLimit, &RenderRequest::iterations,
     "--iterations needs a whole number from 100 to 1000000."},
};

std::optional<int> ParseNumber(std::string_view text, const NumberOption& option) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "8x" stops short of the end and is refused, as are an
    // empty text, a leading "+" and a value too large for int.
    if (error != std::errc() || end != text.data() + text.size() || value < option.lowest ||
        value > option.highest) {
        return std::nullopt;
    }
    return value;
}

const NumberOption* FindOption(std::string_view argument) {
    for (const NumberOption& option : kNumberOptions) {
        if (argument == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // The search covers every argument, even one after "--" or in the place of an option's value.
    parsed.showHelp = std::ranges::find(arguments, "--help") != arguments.end();
    parsed.showVersion = std::ranges::find(arguments, "--version") != arguments.end();
    if (parsed.showHelp || parsed.showVersion) {
        return parsed;
    }
    RenderRequest request;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // "-" alone is a file's name; a file whose name starts with "-" comes after "--".
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            paths.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const NumberOption* option = FindOption(argument);
        if (option == nullptr) {
            parsed.error = "unknown option " + std::string(argument) + ".";
            return parsed;
        }
        // Stepping i here keeps the value from being read as a path on the next turn. An option
        // with nothing after it gets the same message as a bad number, and a repeated option keeps
        // its last value.
        const std::optional<int> value =
            i + 1 < argc ? ParseNumber(argv[++i], *option) : std::nullopt;
        if (!value) {
            parsed.error = option->error;
            return parsed;
        }
        request.*option->field = *value;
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

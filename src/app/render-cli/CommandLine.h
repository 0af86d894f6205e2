#pragma once

#include <optional>
#include <string>

// What tessaron-render was asked to do.
struct RenderRequest {
    std::string document;
    std::string output;
    int threads = 0;          // 0: one per processor the program may use
    int pngCompression = -1;  // zlib's level, 0 (fastest) to 9 (smallest); -1: zlib's default
    int iterations = 0;       // the iteration limit; 0: the document's
};

struct ParsedCommandLine {
    std::optional<RenderRequest> request;
    std::string error;         // why there is no request
    bool showHelp = false;     // --help anywhere: the usage and nothing else
    bool showVersion = false;  // --version anywhere
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// What follows a command line's fault.
constexpr const char* kHelpHint = "Try tessaron-render --help for the options.\n";

constexpr const char* kUsage =
    "Usage: tessaron-render DOCUMENT OUTPUT [--iterations N] [--threads N]\n"
    "                       [--png-compression LEVEL]\n"
    "Renders the current region of a .tsn document at its resolution and iteration\n"
    "limit and writes it as PNG, PPM or BMP by OUTPUT's extension.\n"
    "  --iterations N           the iteration limit, 100 to 1000000, in place of the\n"
    "                           document's\n"
    "  --threads N              threads to compute with, 0 (the default) for one per\n"
    "                           processor the program may use\n"
    "  --png-compression LEVEL  0 (fastest, largest file) to 9 (slowest, smallest);\n"
    "                           zlib's default, 6, when not given\n"
    "  --                       end of the options: what follows are the two files\n"
    "  --help                   show this text and end\n"
    "  --version                show the version and end\n";

/*
 * Holds the fixed texts by which the program names itself to the user, the settings and the
 * desktop, as compile-time constants that including sources share.
 */
#pragma once

// The program's own strings: its title, its maker, its document type and its version.
namespace appstrings {

inline constexpr const char* kAppTitle = "Tessaron";
inline constexpr const char* kProgram = "tessaron";  // the executable, as its messages name it
inline constexpr const char* kRenderProgram = "tessaron-render";  // the image-file renderer
inline constexpr const char* kCompany = "Orvanta";  // settings live under the maker's name
// Seven fields parted by newlines, the second one empty; dropping its newline would move each
// later field up one place.
inline constexpr const char* kDocTemplate =
    "Tessaron\n\nTessaron\nTessaron Files (*.tsn)\n.tsn\nTessaron.Document\nTessaron Document";
// TESSARON_VERSION has to be defined as a string literal before this header is read, or the
// including source does not compile.
inline constexpr const char* kVersion = TESSARON_VERSION;
// The desktop fuzzers spell this type and the id below out again, one of them with ".desktop"
// added to the id, so a change here does not reach them.
inline constexpr const char* kMimeType = "application/x-tessaron";
inline constexpr const char* kAppId = "com.orvanta.Tessaron";
inline constexpr const char* kComment = "Explore the Mandelbrot set";

// What `tessaron --help` prints.
inline constexpr const char* kUsage =
    "Usage: tessaron [DOCUMENT]\n"
    "       tessaron /p DOCUMENT\n"
    "       tessaron /pt DOCUMENT PRINTER DRIVER PORT\n"
    "       tessaron /dde DOCUMENT\n"
    "       tessaron /Unregister\n"
    "Explores the Mandelbrot set. A switch starts with / or -; an absolute path is a document.\n"
    "  DOCUMENT            open this .tsn document at start\n"
    "  /p DOCUMENT         print the document on the default printer, then end\n"
    "  /pt DOCUMENT PRINTER DRIVER PORT\n"
    "                      print it on the named printer, then end (driver and port are "
    "ignored)\n"
    "  /dde DOCUMENT       open the document in the running Tessaron window, or start with it\n"
    "                      when none runs (the desktop's menu entry starts Tessaron this way)\n"
    "  /Unregister         remove this user's desktop registration and every setting, then end\n"
    "  /Unregserver        the same as /Unregister\n"
    "  /Embedding, /Automation\n"
    "                      accepted and ignored\n"
    "  --help              show this text and end\n"
    "  --version           show the version and end\n"
    "Qt's own options, such as -platform NAME, are taken as well. /p, /pt and /Unregister need\n"
    "no display: without one their messages go to standard error.\n";

}  // namespace appstrings

#pragma once

// The program's own strings: its title, its maker, its document type and its version.
namespace appstrings {

inline constexpr const char* kAppTitle = "Tessaron";
inline constexpr const char* kCompany = "Orvanta";  // settings live under the maker's name
inline constexpr const char* kDocTemplate =
    "Tessaron\n\nTessaron\nTessaron Files (*.tsn)\n.tsn\nTessaron.Document\nTessaron Document";
inline constexpr const char* kVersion = TESSARON_VERSION;
inline constexpr const char* kMimeType = "application/x-tessaron";
inline constexpr const char* kAppId = "com.orvanta.Tessaron";
inline constexpr const char* kComment = "Explore the Mandelbrot set";

}  // namespace appstrings

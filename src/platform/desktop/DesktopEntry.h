#pragma once

#include <string>

namespace platform {

// How the program's document type is made known to the desktop.
struct DesktopType {
    std::string appName;      // "Tessaron"
    std::string comment;      // what the program does, for the desktop's menus
    std::string appId;        // "com.orvanta.Tessaron": names the desktop entry and the icon
    std::string mimeType;     // "application/x-tessaron"
    std::string pattern;      // "*.tsn"
    std::string typeName;     // "Tessaron Document"
    std::string categories;   // "Education;Math;"
    std::string genericName;  // what kind of program it is: "Fractal Explorer"
    std::string keywords;     // further words a menu search finds it by, each ending in ';'
};

// The desktop entry's file name: the id and ".desktop".
std::string DesktopId(const DesktopType& type);

// The document icon's name in the icon theme: the MIME type with "-" for "/".
std::string MimeIconName(const DesktopType& type);

// One argument of an Exec line: quoted only where a reserved character needs it, with "%"
// doubled and the escapes a desktop file's string values take.
std::string ExecArgument(const std::string& argument);
bool ExecArgumentNeedsQuotes(const std::string& argument);

// The desktop entry that opens documents with program /dde, so that a running window takes
// them, and prints them with /p.
std::string DesktopEntryText(const DesktopType& type, const std::string& program);

// The shared MIME database package that names the type and its icon, and its pattern when
// withPattern.
std::string MimePackageText(const DesktopType& type, bool withPattern);

}  // namespace platform

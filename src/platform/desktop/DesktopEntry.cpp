#include "DesktopEntry.h"

#include <algorithm>
#include <string_view>

#include "platform/document/CharDoubling.h"

namespace platform {
namespace {

constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
// What the file's string escapes spell as \n, \t and \r.
constexpr std::string_view kLineBreakers = "\n\t\r";
// Matched by position with kLineBreakers, so both need the same length and order: a tab is found
// at index 1 and gives 't'.
constexpr std::string_view kLineBreakerEscapes = "ntr";

// Goes over the input once and never rescans its output, so the ampersand of an entity just added
// is not escaped again. Apostrophes stay as they are, which suffices because the attributes here
// are double-quoted.
std::string XmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Inside quotes '"', '`', '$' and '\' take a backslash; the file's own string escapes then
// double every backslash and spell a line feed, tab or carriage return, which would otherwise
// end or break the line.
std::string Quoted(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        // The literal is two backslashes, and the character itself follows below: a$b becomes
        // a\\$b in the file, which reads back as a\$b and then as a$b.
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
        } else if (c == '\\') {
            // One backslash becomes four, two for the quoting and each doubled by the string
            // escapes; without the continue a fifth would follow.
            quoted += "\\\\\\\\";
            continue;
        } else if (const std::size_t breaker = kLineBreakers.find(c);
                   breaker != std::string_view::npos) {
            quoted += '\\';
            quoted += kLineBreakerEscapes[breaker];
            continue;
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

std::string DesktopId(const DesktopType& type) {
    return type.appId + ".desktop";
}

std::string MimeIconName(const DesktopType& type) {
    std::string name = type.mimeType;
    std::ranges::replace(name, '/', '-');
    return name;
}

// An empty argument needs quotes too, or it would vanish from the command line.
bool ExecArgumentNeedsQuotes(const std::string& argument) {
    return argument.empty() || argument.find_first_of(kReserved) != std::string::npos;
}

// A lone percent sign would start a field code in an Exec line. The test can use the undoubled
// argument because '%' is not in kReserved.
std::string ExecArgument(const std::string& argument) {
    const std::string text = WithDoubled(argument, '%');
    return ExecArgumentNeedsQuotes(argument) ? Quoted(text) : text;
}

std::string DesktopEntryText(const DesktopType& type, const std::string& program) {
    const std::string exec = ExecArgument(program);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=" +
           type.appName +
           "\n"
           "GenericName=" +
           type.genericName +
           "\n"
           "Comment=" +
           type.comment +
           "\n"
           "Icon=" +
           type.appId +
           "\n"
           "Exec=" +
           exec +
           " /dde %f\n"
           "Terminal=false\n"
           // On X11 the window's class is the application's name.
           "StartupWMClass=" +
           type.appName +
           "\n"
           "MimeType=" +
           type.mimeType +
           ";\n"
           "Categories=" +
           type.categories +
           "\n"
           "Keywords=" +
           type.keywords +
           "\n"
           // The entry itself brings the running window forward; a second window is the one
           // thing a launcher's menu can ask for that it cannot.
           "Actions=new-window;\n"
           "\n"
           "[Desktop Action new-window]\n"
           "Name=New Window\n"
           "Exec=" +
           exec + "\n";
}

std::string MimePackageText(const DesktopType& type, bool withPattern) {
    const std::string glob =
        withPattern ? "    <glob pattern=\"" + XmlEscaped(type.pattern) + "\"/>\n" : "";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           XmlEscaped(type.mimeType) +
           "\">\n"
           "    <comment>" +
           XmlEscaped(type.typeName) +
           "</comment>\n"
           "    <icon name=\"" +
           XmlEscaped(MimeIconName(type)) + "\"/>\n" + glob +
           "  </mime-type>\n"
           "</mime-info>\n";
}

}  // namespace platform

/*
 * Treats the input bytes as a program path, lets platform::DesktopEntryText write a desktop entry
 * for it, and reads the Exec lines back with a small parser of its own. A second entry, written
 * from the same type for a plain path, supplies the expected line count, Exec count and arguments.
 * Each Exec value is unescaped first, then split into arguments, then cleared of field codes. A
 * std::nullopt from the last two steps means the value breaks the rules, and it fails the
 * comparison.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "platform/desktop/DesktopEntry.h"

namespace {

using Arguments = std::vector<std::string>;

// Consulted only outside quotes, where a blank has already ended the argument; '%' is left to
// WithoutFieldCodes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// A desktop file's string escapes: \s, \n, \t, \r and \\.
std::string Unescaped(std::string_view value) {
    std::string text;
    for (std::size_t index = 0; index < value.size(); ++index) {
        // A backslash that ends the value has nothing to escape and stays as it is.
        if (value[index] != '\\' || index + 1 == value.size()) {
            text += value[index];
            continue;
        }
        const char next = value[++index];
        const std::string_view from = "sntr\\";
        const std::string_view to = " \n\t\r\\";
        const std::size_t known = from.find(next);
        // An unknown escape keeps its backslash for the quoting step: \$ passes through here and
        // becomes $ in ExecArguments, while four backslashes become two here and one there.
        text +=
            known == std::string_view::npos ? std::string{'\\', next} : std::string(1, to[known]);
    }
    return text;
}

// "%%" stands for "%"; any other "%" is a field code, kept only where it is a whole argument.
std::optional<std::string> WithoutFieldCodes(const std::string& argument, bool quoted) {
    // A lone code such as %f is returned as it stands, so it can be compared between the two
    // entries; "%%" goes on to the loop and becomes "%".
    if (!quoted && argument.size() == 2 && argument[0] == '%' && argument[1] != '%') {
        return argument;
    }
    std::string text;
    for (std::size_t index = 0; index < argument.size(); ++index) {
        if (argument[index] != '%') {
            text += argument[index];
        } else if (index + 1 < argument.size() && argument[index + 1] == '%') {
            text += '%';
            ++index;
        } else {
            // A single '%' inside a longer or quoted argument, as in "50%", makes the whole value
            // unreadable.
            return std::nullopt;
        }
    }
    return text;
}

// The arguments of an Exec value, read by the desktop entry rules: blanks part them, a
// reserved character needs double quotes, inside which a backslash takes '"', '`', '$', '\'.
std::optional<Arguments> ExecArguments(std::string_view value) {
    // String escapes go first, over the whole value, because the quotes and backslashes tested
    // below are those left afterwards.
    const std::string text = Unescaped(value);
    Arguments arguments;
    std::size_t index = 0;
    while (index < text.size()) {
        if (text[index] == ' ') {
            ++index;
            continue;
        }
        std::string argument;
        const bool quoted = text[index] == '"';
        if (quoted) {
            for (++index; index < text.size() && text[index] != '"'; ++index) {
                if (text[index] == '\\' && index + 1 < text.size() &&
                    std::string_view("\"`$\\").find(text[index + 1]) != std::string_view::npos) {
                    // Steps onto the escaped character, which is then appended below without its
                    // backslash and, if it is a quote, does not end the loop.
                    ++index;
                } else if (std::string_view("\"`$\\").find(text[index]) != std::string_view::npos) {
                    return std::nullopt;
                }
                argument += text[index];
            }
            // The text ran out before a closing quote.
            if (index == text.size()) {
                return std::nullopt;
            }
            ++index;
        } else {
            for (; index < text.size() && text[index] != ' '; ++index) {
                if (kReserved.find(text[index]) != std::string_view::npos) {
                    return std::nullopt;
                }
                argument += text[index];
            }
        }
        const std::optional<std::string> plain = WithoutFieldCodes(argument, quoted);
        if (!plain) {
            return std::nullopt;
        }
        // An empty pair of quotes still adds an empty argument, which is how an empty path can be
        // read back.
        arguments.push_back(*plain);
    }
    return arguments;
}

// A final newline adds no empty line: "a\n" gives one line, "a\n\nb" three. The views point into
// the caller's text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::vector<std::string_view> ExecValues(const std::string& entry) {
    std::vector<std::string_view> values;
    for (const std::string_view line : Lines(entry)) {
        if (line.starts_with("Exec=")) {
            values.push_back(line.substr(5));
        }
    }
    return values;
}

constexpr const char* kPlainProgram = "/usr/bin/tessaron";

platform::DesktopType Type() {
    platform::DesktopType type;
    type.appName = "Tessaron";
    type.comment = "Explore the Mandelbrot set";
    type.appId = "com.orvanta.Tessaron";
    type.mimeType = "application/x-tessaron";
    type.pattern = "*.tsn";
    type.typeName = "Tessaron Document";
    type.categories = "Education;Math;";
    return type;
}

}  // namespace

// Whatever the program's path, the desktop entry keeps its lines, and the desktop reads back
// from each Exec line the path itself, then the same arguments as for a plain path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string program(reinterpret_cast<const char*>(data), size);
    static const platform::DesktopType type = Type();
    const std::string entry = platform::DesktopEntryText(type, program);
    const std::string plain = platform::DesktopEntryText(type, kPlainProgram);
    // A newline from the path written raw into the entry would show up here as an extra line.
    FUZZ_REQUIRE(Lines(entry).size() == Lines(plain).size());
    const std::vector<std::string_view> execs = ExecValues(entry);
    const std::vector<std::string_view> plainExecs = ExecValues(plain);
    FUZZ_REQUIRE(execs.size() == plainExecs.size());
    for (std::size_t index = 0; index < execs.size(); ++index) {
        std::optional<Arguments> expected = ExecArguments(plainExecs[index]);
        // The plain entry must itself be readable and start with the plain path before it can
        // serve as the model.
        FUZZ_REQUIRE(expected && !expected->empty() && expected->front() == kPlainProgram);
        // Only the program differs between the entries, so swapping it in gives the full argument
        // list wanted.
        expected->front() = program;
        FUZZ_REQUIRE(ExecArguments(execs[index]) == expected);
    }
    return 0;
}

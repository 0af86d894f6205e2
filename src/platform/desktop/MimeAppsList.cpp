#include "MimeAppsList.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr const char* kDefaults = "Default Applications";
constexpr const char* kBlanks = " \t";

// A line and the end it had in the file: "\n", "\r\n", or, for a last line without a line
// feed, "\r" or nothing.
struct Line {
    std::string text;
    std::string end;

    bool Ends() const { return end.ends_with('\n'); }
};

std::vector<Line> Lines(const std::string& text) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t stop = newline == std::string::npos ? text.size() : newline;
        const bool cr = stop > start && text[stop - 1] == '\r';
        const std::size_t textEnd = cr ? stop - 1 : stop;
        const std::size_t next = newline == std::string::npos ? stop : newline + 1;
        lines.push_back(
            {text.substr(start, textEnd - start), text.substr(textEnd, next - textEnd)});
        start = stop + 1;
    }
    return lines;
}

std::string Joined(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.text + line.end;
    }
    return text;
}

// A new line ends as the file's first line does, and a missing final line feed stays missing:
// the line added last takes the old last line's end, which gets a whole one.
void InsertLine(std::vector<Line>& lines, std::size_t at, const std::string& text) {
    const std::string style =
        !lines.empty() && lines.front().end == "\r\n" ? std::string("\r\n") : std::string("\n");
    Line line{text, style};
    if (at == lines.size() && !lines.empty() && !lines.back().Ends()) {
        std::swap(line.end, lines.back().end);
        // A carriage return the line holds must not be read back as part of its end.
        if (lines.back().text.ends_with('\r')) {
            lines.back().end = "\r\n";
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

// Undoes InsertLine: a last line without a line feed gives its end back to the line before.
void EraseLine(std::vector<Line>& lines, std::size_t at) {
    if (at + 1 == lines.size() && at > 0 && !lines[at].Ends()) {
        lines[at - 1].end = lines[at].end;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
}

// The group a header names, read as the desktop's key-file reader does: blanks before it, then
// "[name]", then nothing but blanks.
std::optional<std::string> GroupName(const std::string& line) {
    const std::size_t open = line.find_first_not_of(" \t\v\f\r");
    const std::size_t close = open == std::string::npos ? open : line.find(']', open);
    if (open == std::string::npos || line[open] != '[' || close == std::string::npos ||
        line.find_first_not_of(kBlanks, close + 1) != std::string::npos) {
        return std::nullopt;
    }
    return line.substr(open + 1, close - open - 1);
}

// Where the value of "key=value" starts when the key, without blanks around it, is mimeType.
std::optional<std::size_t> ValueStart(const std::string& line, const std::string& mimeType) {
    const std::size_t equals = line.find('=');
    const std::size_t keyStart = line.find_first_not_of(" \t\v\f\r");
    if (equals == std::string::npos || keyStart >= equals) {
        return std::nullopt;
    }
    const std::size_t keyEnd = line.find_last_not_of(kBlanks, equals - 1);
    if (line.compare(keyStart, keyEnd + 1 - keyStart, mimeType) != 0) {
        return std::nullopt;
    }
    const std::size_t valueStart = line.find_first_not_of(kBlanks, equals + 1);
    return valueStart == std::string::npos ? line.size() : valueStart;
}

// The ";"-separated pieces of a value, the empty ones too, so that joining them gives it back.
std::vector<std::string> Pieces(const std::string& value) {
    std::vector<std::string> pieces{""};
    for (const char c : value) {
        if (c == ';') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// The value without desktopId, or nothing when no other application is left in it.
std::optional<std::string> ValueWithout(const std::string& value, const std::string& desktopId) {
    std::string kept;
    bool othersLeft = false;
    bool first = true;
    for (const std::string& piece : Pieces(value)) {
        if (piece == desktopId) {
            continue;
        }
        kept += (first ? "" : ";") + piece;
        othersLeft = othersLeft || !piece.empty();
        first = false;
    }
    return othersLeft ? std::optional<std::string>(kept) : std::nullopt;
}

bool Names(const std::string& value, const std::string& desktopId) {
    for (const std::string& piece : Pieces(value)) {
        if (piece == desktopId) {
            return true;
        }
    }
    return false;
}

// Takes desktopId out of the line for the type, keeping the other applications in it; true
// when none is left, so that the line is to go.
bool RemoveFromLine(std::string& line, const std::string& mimeType, const std::string& desktopId) {
    const std::optional<std::size_t> valueStart = ValueStart(line, mimeType);
    if (!valueStart || !Names(line.substr(*valueStart), desktopId)) {
        return false;
    }
    const auto others = ValueWithout(line.substr(*valueStart), desktopId);
    if (others) {
        line = line.substr(0, *valueStart) + *others;
    }
    return !others;
}

// Whether the group whose header is at header (npos for none) has no line left, the line after
// its header having just been erased from index.
bool LeftWithoutLines(const std::vector<Line>& lines, std::size_t header, std::size_t index) {
    return header != std::string::npos && header + 1 == index &&
           (index == lines.size() || GroupName(lines[index].text));
}

}  // namespace

// Any entry for the type, also an empty one, is someone's choice and stays as it is. Ours goes
// into the first group of defaults that has a line; a group with none stays as the user left it
// (removing ours must not take it away), and ours comes as a group of its own at the end.
std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId) {
    std::vector<Line> lines = Lines(text);
    std::optional<std::size_t> defaultsAt;
    bool inDefaults = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (const auto group = GroupName(lines[index].text)) {
            inDefaults = *group == kDefaults;
            const bool hasLines = index + 1 < lines.size() && !GroupName(lines[index + 1].text);
            defaultsAt = inDefaults && hasLines && !defaultsAt ? index : defaultsAt;
        } else if (inDefaults && ValueStart(lines[index].text, mimeType)) {
            return text;
        }
    }
    const std::string entry = mimeType + "=" + desktopId + ";";
    if (defaultsAt) {
        InsertLine(lines, *defaultsAt + 1, entry);
    } else {
        InsertLine(lines, lines.size(), std::string("[") + kDefaults + "]");
        InsertLine(lines, lines.size(), entry);
    }
    return Joined(lines);
}

std::string WithoutApplication(const std::string& text, const std::string& mimeType,
                               const std::string& desktopId) {
    std::vector<Line> lines = Lines(text);
    std::size_t defaultsAt = std::string::npos;  // the header of the group of defaults we are in
    for (std::size_t index = 0; index < lines.size();) {
        if (const auto group = GroupName(lines[index].text)) {
            defaultsAt = *group == kDefaults ? index : std::string::npos;
            ++index;
        } else if (!RemoveFromLine(lines[index].text, mimeType, desktopId)) {
            ++index;
        } else {
            EraseLine(lines, index);
            // A group of defaults left with no line at all is the one start-up added.
            if (LeftWithoutLines(lines, defaultsAt, index)) {
                EraseLine(lines, --index);
                defaultsAt = std::string::npos;
            }
        }
    }
    return Joined(lines);
}

}  // namespace platform

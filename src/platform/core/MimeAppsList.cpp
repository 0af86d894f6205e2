/*
 * Edits an ini-like text line by line: the text is split, lines are matched by MIME type and
 * changed, inserted or dropped, and the rest is joined again in its order. The functions keep no
 * state and touch no file; they take the text and return a new one. Adding looks only in the
 * default applications group, while removing goes through every group.
 */
#include "MimeAppsList.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace platform {
namespace {

constexpr const char* kDefaults = "[Default Applications]";

// Splits at line feeds only, so a carriage return stays at the end of its line. A final line feed
// yields no extra empty line, and Joined ends every line with one, even a last line that had none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

bool IsGroup(const std::string& line) {
    return line.starts_with('[');
}

// The value of "key=value" when the line's key is mimeType (blanks around "=" allowed).
bool ValueFor(const std::string& line, const std::string& mimeType, std::string& value) {
    const std::size_t equals = line.find('=');
    // An equals sign at position 0 leaves no key, and equals - 1 below would wrap around to the
    // largest size.
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    const std::size_t keyEnd = line.find_last_not_of(" \t", equals - 1);
    if (keyEnd == std::string::npos || line.substr(0, keyEnd + 1) != mimeType) {
        return false;
    }
    const std::size_t valueStart = line.find_first_not_of(" \t", equals + 1);
    value = valueStart == std::string::npos ? "" : line.substr(valueStart);
    return true;
}

std::vector<std::string> Items(const std::string& value) {
    std::vector<std::string> items;
    std::istringstream in(value);
    for (std::string item; std::getline(in, item, ';');) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace

// An empty entry for the type counts as none and gives way to ours.
std::string WithDefaultApplication(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId) {
    std::vector<std::string> lines = Lines(text);
    const std::string entry = mimeType + "=" + desktopId + ";";
    // The line count stands for "no such group"; a real header's index is smaller.
    std::size_t defaultsAt = lines.size();
    bool inDefaults = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string value;
        if (IsGroup(lines[index])) {
            inDefaults = lines[index] == kDefaults;
            defaultsAt = inDefaults ? index : defaultsAt;
        } else if (inDefaults && ValueFor(lines[index], mimeType, value)) {
            if (!Items(value).empty()) {
                return text;
            }
            lines[index] = entry;
            return Joined(lines);
        }
    }
    if (defaultsAt == lines.size()) {
        lines.push_back(kDefaults);
        lines.push_back(entry);
    } else {
        // Directly below the header, so the entry lands inside the group whatever follows it; with
        // several such groups, the last one gets it.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(defaultsAt) + 1, entry);
    }
    return Joined(lines);
}

std::string WithoutApplication(const std::string& text, const std::string& mimeType,
                               const std::string& desktopId) {
    std::vector<std::string> kept;
    for (const std::string& line : Lines(text)) {
        std::string value;
        if (IsGroup(line) || !ValueFor(line, mimeType, value)) {
            kept.push_back(line);
            continue;
        }
        const std::vector<std::string> items = Items(value);
        if (std::ranges::find(items, desktopId) == items.end()) {
            kept.push_back(line);
            continue;
        }
        std::string others;
        for (const std::string& item : items) {
            // Taking b.desktop out of "a.desktop;b.desktop;" leaves "a.desktop;". When it was the
            // only item nothing is left, and the line is dropped below.
            others += item == desktopId ? "" : item + ";";
        }
        if (!others.empty()) {
            kept.push_back(mimeType + "=" + others);
        }
    }
    return Joined(kept);
}

bool HasEntries(const std::string& text) {
    return std::ranges::any_of(Lines(text), [](const std::string& line) {
        // The carriage return counts as blank because Lines leaves it on lines that end in CR LF.
        return !IsGroup(line) && line.find_first_not_of(" \t\r") != std::string::npos;
    });
}

}  // namespace platform

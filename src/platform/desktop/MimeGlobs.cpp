/*
 * Looks through a MIME glob list, line by line, for another type's claim to a pattern. Each line
 * is cut at its colons, and its fields show which of the two list forms it has; the first such
 * claim ends the search.
 */
#include "MimeGlobs.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ':');) {
        fields.push_back(field);
    }
    return fields;
}

bool IsWeight(const std::string& field) {
    // all_of is true for an empty field, so that is ruled out first.
    return !field.empty() &&
           std::ranges::all_of(field, [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool SameWithoutCase(const std::string& a, const std::string& b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

bool GlobTakenByAnotherType(const std::string& globsText, const std::string& pattern,
                            const std::string& mimeType) {
    std::istringstream in(globsText);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Fields(line);
        if (line.starts_with('#') || fields.size() < 2) {
            continue;
        }
        // A weight first marks the globs2 form.
        const std::size_t typeAt = fields.size() >= 3 && IsWeight(fields[0]) ? 1 : 0;
        // "50:text/plain:*.txt" has its type at 1 and its glob at 2, "text/plain:*.txt" at 0 and
        // 1.
        if (fields[typeAt] != mimeType && SameWithoutCase(fields[typeAt + 1], pattern)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform

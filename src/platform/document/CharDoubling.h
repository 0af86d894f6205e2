#pragma once

#include <string>

namespace platform {

// The text with every occurrence of mark written twice, as menus want "&" and desktop entries
// want "%" when the character is meant literally.
inline std::string WithDoubled(const std::string& text, char mark) {
    std::string doubled;
    doubled.reserve(text.size());
    for (const char c : text) {
        doubled += c;
        if (c == mark) {
            doubled += mark;
        }
    }
    return doubled;
}

}  // namespace platform

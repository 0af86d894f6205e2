/*
 * Splits the text at line feeds into the fields; missing ones stay empty, and text after the
 * seventh is dropped.
 */
#include "DocTemplate.h"

namespace platform {

DocTemplate::DocTemplate(std::string_view text) {
    for (std::string& field : m_fields) {
        const std::size_t end = text.find('\n');
        field = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

}  // namespace platform

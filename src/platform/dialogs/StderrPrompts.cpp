/*
 * Answers prompts at once without reading any input: a question or a request for a save path
 * counts as cancelled.
 */
#include "StderrPrompts.h"

#include <iostream>

namespace platform {

UserPrompts::Answer StderrPrompts::ShowMessage(const std::string& text, Icon, Buttons buttons) {
    std::cerr << m_strProgram << ": " << text << '\n';
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> StderrPrompts::AskSavePath(const std::string&) {
    return std::nullopt;
}

}  // namespace platform

#pragma once

#include <string>

#include "platform/dialogs/UserPrompts.h"

namespace platform {

// Messages go to the standard error stream after the program's name, for runs with no display;
// no question is ever answered with yes.
class StderrPrompts : public UserPrompts {
public:
    explicit StderrPrompts(std::string program) : m_strProgram(std::move(program)) {}

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;

private:
    std::string m_strProgram;
};

}  // namespace platform

#pragma once

#include "platform/core/UserPrompts.h"

// Messages go to the standard error stream; no question is ever answered with yes.
class StderrPrompts : public platform::UserPrompts {
public:
    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;
};

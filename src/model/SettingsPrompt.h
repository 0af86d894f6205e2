#pragma once

#include <cstdint>

// Runs the Settings dialog for the document, which knows no windows.
class SettingsPrompt {
public:
    // Shows the resolution and lets the user change it; true when the user confirmed with OK,
    // and then resolution holds the chosen value.
    virtual bool AskResolution(std::int32_t& resolution) = 0;

protected:
    ~SettingsPrompt() = default;
};

#pragma once

#include <array>
#include <span>

#include "model/CommandIds.h"

// One command as the user meets it: its menu entry, keys, prompt, help and tool-bar button.
struct CommandInfo {
    CommandId id;
    const char* name;
    const char* menu;      // the top-level menu holding it, or null
    const char* menuText;  // "&" marks the mnemonic; the key's name follows a tab
    std::array<const char*, 2> keys;
    const char* prompt;  // the status-bar prompt, a line feed and the tool tip; or null
    const char* help;    // what help mode shows for it
    int toolBarButton;   // 1 for the first button; 0 for none
    bool menuSeparatorBefore = false;
    bool toolBarGapBefore = false;
};

// Every command, in menu order; menus appear in the order of their first command.
std::span<const CommandInfo> CommandTable();

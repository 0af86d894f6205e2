#include "Commands.h"

namespace {

constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kView = "&View";
constexpr const char* kZoom = "&Zoom";

// clang-format off
constexpr CommandInfo kCommands[] = {
    // id, name, menu, menu text, keys, prompt, tool-bar button, separator before, gap before
    {ID_FILE_NEW, "ID_FILE_NEW", kFile, "&New\tCtrl+N", {"Ctrl+N"},
     "Create a new document\nNew", 1},
    {ID_FILE_OPEN, "ID_FILE_OPEN", kFile, "&Open...\tCtrl+O", {"Ctrl+O"},
     "Open an existing document\nOpen", 2},
    {ID_FILE_SAVE, "ID_FILE_SAVE", kFile, "&Save\tCtrl+S", {"Ctrl+S"},
     "Save the active document\nSave", 3},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", kFile, "Save &As...", {},
     "Save the active document with a new name\nSave As", 0},
    {ID_FILE_PRINT, "ID_FILE_PRINT", kFile, "&Print...\tCtrl+P", {"Ctrl+P"},
     "Print the active document\nPrint", 7, true, true},
    {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", kFile, "Print Pre&view", {},
     "Display full pages\nPrint Preview", 0},
    {ID_FILE_PRINT_DIRECT, "ID_FILE_PRINT_DIRECT", nullptr, nullptr, {},
     nullptr, 0},
    {ID_APP_EXIT, "ID_APP_EXIT", kFile, "E&xit", {},
     "Quit the application; prompts to save documents\nExit", 0, true},
    {ID_EDIT_COPY, "ID_EDIT_COPY", kEdit, "&Copy\tCtrl+C", {"Ctrl+C", "Ctrl+Ins"},
     "Copy the selection and put it on the Clipboard\nCopy", 4, false, true},
    {ID_VIEW_SETTINGS, "ID_VIEW_SETTINGS", kView, "&Settings...", {},
     nullptr, 0},
    {ID_ZOOM_IN, "ID_ZOOM_IN", kZoom, "&In\tF2", {"F2"},
     "Zoom into selected region of interest\nZoom In", 5, false, true},
    {ID_ZOOM_OUT, "ID_ZOOM_OUT", kZoom, "&Out\tF3", {"F3"},
     "Zoom out to previous region of interest\nZoom Out", 6},
};
// clang-format on

}  // namespace

std::span<const CommandInfo> CommandTable() {
    return kCommands;
}

const CommandInfo* FindCommand(CommandId id) {
    for (const CommandInfo& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

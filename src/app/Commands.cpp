/*
 * Holds the fixed table from which CommandActions builds the window's menus, keys and tool bar.
 * The constructor there walks the rows once, making an action for a row with a menu or a button
 * number and a shortcut for each non-null key, then walks them again to lay out the buttons. The
 * rows carry no behaviour: an action or key only passes its id to the router, which looks for a
 * target to run it. A key shown in a menu is written twice, after the tab in the menu text for
 * display and in the key list for the window's shortcut, so both must change together.
 */
#include "Commands.h"

namespace {

// Menu titles double as lookup keys: AddToMenu compares a row's title with those of the menus
// already made and adds a new menu when none is equal. Rows meant for one menu therefore need
// exactly the same text, "&" included; "File" beside "&File" would give two menus. The letter
// after "&" opens the menu with Alt, so the five letters F, E, V, Z and H must stay different.
constexpr const char* kFile = "&File";
constexpr const char* kEdit = "&Edit";
constexpr const char* kView = "&View";
constexpr const char* kZoom = "&Zoom";
constexpr const char* kHelp = "&Help";

// Shared by the four recent-file rows, so the number in the text has to follow the number of those
// rows. Only the first row names a menu and gets an action from CommandActions; the other three
// have neither menu nor button, and Action() returns null for their ids.
constexpr const char* kRecentFileHelp =
    "Opens a document you worked on recently. The four most recent documents are listed.";
// Used by rows with keys but no menu, button or prompt. For them CommandActions makes shortcuts
// and no action: Ctrl+V still goes to the router as ID_EDIT_PASTE instead of reaching the focused
// widget.
constexpr const char* kNoEffectHelp = "This key does nothing in Tessaron.";

// clang-format off
constexpr CommandInfo kCommands[] = {
    // id, name, menu, menu text, keys, prompt, help, tool-bar button, separator before, gap before
    {ID_FILE_NEW, "ID_FILE_NEW", kFile, "&New\tCtrl+N", {"Ctrl+N"},
     "Create a new document\nNew",
     "Starts a new document showing the whole Mandelbrot set. You are asked first whether to "
     "save changes to the current document.", 1},
    {ID_FILE_OPEN, "ID_FILE_OPEN", kFile, "&Open...\tCtrl+O", {"Ctrl+O"},
     "Open an existing document\nOpen",
     "Opens a Tessaron document (.tsn) with its regions and its resolution.", 2},
    {ID_FILE_SAVE, "ID_FILE_SAVE", kFile, "&Save\tCtrl+S", {"Ctrl+S"},
     "Save the active document\nSave",
     "Saves the regions you visited and the resolution. A new document asks for a name first.",
     3},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", kFile, "Save &As...", {},
     "Save the active document with a new name\nSave As",
     "Saves the document under a name you choose.", 0},
    {ID_FILE_EXPORT_IMAGE, "ID_FILE_EXPORT_IMAGE", kFile, "&Export Image...", {},
     "Save the image as a PNG, BMP or PPM file\nExport Image",
     "Saves the whole image of the current region, at the document's resolution and iteration "
     "limit, as a picture file: PNG, BMP or PPM by the name's extension. The picture is complete "
     "even when Esc stopped the drawing on the screen.", 0},
    {ID_FILE_PRINT, "ID_FILE_PRINT", kFile, "&Print...\tCtrl+P", {"Ctrl+P"},
     "Print the active document\nPrint",
     "Prints the image on one page, as large as it fits in whole steps.", 7, true, true},
    {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", kFile, "Print Pre&view", {},
     "Display full pages\nPrint Preview",
     "Shows the printed page in the window. Close the preview to return to the image.", 0},
    {ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", kFile, "P&rint Setup...", {},
     "Change the printer and printing options\nPrint Setup",
     "Chooses the printer, the paper size and the orientation for printing until you quit.", 0},
    {ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", kFile, "Recent File", {},
     "Open this document", kRecentFileHelp, 0, true},
    {ID_APP_EXIT, "ID_APP_EXIT", kFile, "E&xit", {},
     "Quit the application; prompts to save documents\nExit",
     "Quits Tessaron. You are asked first whether to save changes.", 0, true},
    {ID_EDIT_COPY, "ID_EDIT_COPY", kEdit, "&Copy\tCtrl+C", {"Ctrl+C", "Ctrl+Ins"},
     "Copy the selection and put it on the Clipboard\nCopy",
     "Copies the whole image to the clipboard as a picture.", 4, false, true},
    {ID_VIEW_SETTINGS, "ID_VIEW_SETTINGS", kView, "&Settings...", {}, nullptr,
     "Changes the resolution: the side of the image in pixels, from 100 to 2000.", 0},
    {ID_VIEW_ITERATIONS, "ID_VIEW_ITERATIONS", kView, "&Iterations...\tCtrl+I", {"Ctrl+I"},
     "Change how many iterations decide whether a point is in the set\nIterations",
     "Sets the iteration limit, from 100 to 1000000: how long each point is followed before it "
     "counts as inside the set and is drawn black. Deep zooms need a higher limit to show "
     "their detail, and take longer to draw. Automatic raises the limit with the zoom depth. "
     "The document keeps its limit.", 0},
    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", kView, "&Toolbar", {},
     "Show or hide the toolbar\nToggle ToolBar",
     "Shows or hides the toolbar. Drag it by its handle to float it or to dock it on any edge "
     "of the window.", 0, true},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", kView, "Status &Bar", {},
     "Show or hide the status bar\nToggle StatusBar",
     "Shows or hides the status bar, which describes commands and shows Caps Lock and Num Lock.",
     0},
    {ID_ZOOM_IN, "ID_ZOOM_IN", kZoom, "&In\tF2", {"F2"},
     "Zoom into selected region of interest\nZoom In",
     "Shows the square you selected with the mouse in the whole image. Drag a square over the "
     "image first.", 5, false, true},
    {ID_ZOOM_OUT, "ID_ZOOM_OUT", kZoom, "&Out\tF3", {"F3", "Alt+Left"},
     "Zoom out to previous region of interest\nZoom Out",
     "Returns to the region shown before the last Zoom In. Alt+Left does the same.", 6},
    {ID_ZOOM_FORWARD, "ID_ZOOM_FORWARD", kZoom, "&Forward\tAlt+Right", {"Alt+Right"},
     "Zoom forward to the region the last Zoom Out left\nForward",
     "Goes back to the region the last Zoom Out left, as often as you zoomed out. Zooming in "
     "another way, New and Open start afresh; the way forward is not saved with the document.",
     0},
    {ID_ZOOM_GO_TO, "ID_ZOOM_GO_TO", kZoom, "&Go To...", {},
     "Go to a region given by its centre and side\nGo To",
     "Shows the current region as its centre and side, exactly, to copy out; type in another "
     "and choose OK to zoom there. Zoom Out comes back.", 0},
    {ID_HELP_FINDER, "ID_HELP_FINDER", kHelp, "&Help Topics", {},
     "List Help topics\nHelp Topics",
     "Opens the list of help topics in your web browser.", 0},
    {ID_HELP_WEB_SITE, "ID_HELP_WEB_SITE", kHelp, "Visit Our &Web Site", {},
     "Visit Orvanta's Web Site",
     "Opens Orvanta's home page in your web browser.", 0, true},
    {ID_APP_ABOUT, "ID_APP_ABOUT", kHelp, "&About Tessaron...", {},
     "Display program information, version number and copyright\nAbout",
     "Shows the program's version.", 8, true},

    {ID_FILE_PRINT_DIRECT, "ID_FILE_PRINT_DIRECT", nullptr, nullptr, {}, nullptr, nullptr, 0},
    {ID_FILE_MRU_FILE2, "ID_FILE_MRU_FILE2", nullptr, nullptr, {},
     "Open this document", kRecentFileHelp, 0},
    {ID_FILE_MRU_FILE3, "ID_FILE_MRU_FILE3", nullptr, nullptr, {},
     "Open this document", kRecentFileHelp, 0},
    {ID_FILE_MRU_FILE4, "ID_FILE_MRU_FILE4", nullptr, nullptr, {},
     "Open this document", kRecentFileHelp, 0},
    {ID_HELP, "ID_HELP", nullptr, nullptr, {"F1"},
     "Display help for current task or command\nHelp",
     "Opens the list of help topics in your web browser.", 0},
    {ID_CONTEXT_HELP, "ID_CONTEXT_HELP", nullptr, nullptr, {"Shift+F1"},
     "Display help for clicked on buttons, menus and windows\nHelp",
     "Click a menu item, a button or the image to learn what it does; Esc cancels.", 0},
    {ID_DEFAULT_HELP, "ID_DEFAULT_HELP", nullptr, nullptr, {}, nullptr, nullptr, 0},
    // Keys the window claims although nothing carries out their commands.
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", nullptr, nullptr, {"Ctrl+V", "Shift+Ins"}, nullptr,
     kNoEffectHelp, 0},
    {ID_EDIT_CUT, "ID_EDIT_CUT", nullptr, nullptr, {"Shift+Del", "Ctrl+X"}, nullptr,
     kNoEffectHelp, 0},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", nullptr, nullptr, {"Alt+Backspace", "Ctrl+Z"}, nullptr,
     kNoEffectHelp, 0},
    {ID_NEXT_PANE, "ID_NEXT_PANE", nullptr, nullptr, {"F6"}, nullptr, kNoEffectHelp, 0},
    {ID_PREV_PANE, "ID_PREV_PANE", nullptr, nullptr, {"Shift+F6"}, nullptr, kNoEffectHelp, 0},
};
// clang-format on

}  // namespace

// Row order settles the menus, while button numbers settle the tool bar. Print comes fifth among
// the numbered rows but has number 7, so it sorts after Zoom Out and takes its picture from x = (7
// - 1) * 16 = 96 in the strip. Button numbers must be distinct, since two equal ones would show
// the same picture in no certain order. A key may stand in only one row: Qt treats a key shared by
// two enabled shortcuts of a window as ambiguous and runs neither.
std::span<const CommandInfo> CommandTable() {
    // The span takes its length from the array, so a new row needs no count changed. The array has
    // static storage, which keeps the row pointers that BuildToolBar sorts valid after the call
    // returns.
    return kCommands;
}

#pragma once

#include <string>

namespace platform {

// The document type a file dialog offers first, before all files: its filter, such as
// "Tessaron Files (*.tsn)", and the extension a bare name gets, such as ".tsn".
struct FileDialogType {
    std::string filter;
    std::string extension;
};

}  // namespace platform

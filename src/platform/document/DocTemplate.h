#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/dialogs/FileDialogType.h"

namespace platform {

// A document template string: seven fields separated by line feeds that name the document type
// to the window caption, the file dialogs and the desktop.
class DocTemplate {
public:
    enum DocStringIndex {
        windowTitle,      // the caption after the document's title
        docName,          // a new document's name; empty for "Untitled"
        fileNewName,      // the type's name among several types
        filterName,       // "Tessaron Files (*.tsn)"
        filterExt,        // ".tsn"
        regFileTypeId,    // the desktop's key for the type
        regFileTypeName,  // the desktop's description of the type
    };

    explicit DocTemplate(std::string_view text);

    const std::string& GetDocString(DocStringIndex index) const { return m_fields[index]; }
    // The type as the file dialogs offer it.
    FileDialogType DialogType() const { return {m_fields[filterName], m_fields[filterExt]}; }

private:
    std::array<std::string, 7> m_fields;
};

}  // namespace platform

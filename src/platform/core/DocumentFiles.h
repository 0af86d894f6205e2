#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Document.h"
#include "UserPrompts.h"

namespace platform {

// Loads a document from the bytes of a file; on failure the contents are reset and the
// message to show is returned ("Unexpected file format." or "Failed to open document.").
std::string LoadDocumentBytes(Document& document, std::span<const std::uint8_t> bytes);

// The New, Open, Save, Save As and save-prompt sequences around a document.
class DocumentFiles {
public:
    DocumentFiles(Document& document, UserPrompts& prompts)
        : m_document(document), m_prompts(prompts) {}

    // Asks to save a modified document first; false when the user cancelled.
    bool NewDocument();
    bool OpenDocumentFile(const std::string& path);
    bool Save();
    bool SaveAs();
    // While the document is modified asks "Save changes to ...?"; false means cancel.
    bool SaveModified();

    // The steps below the prompts.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);

private:
    bool FailLoad(const std::string& message);

    Document& m_document;
    UserPrompts& m_prompts;
};

}  // namespace platform

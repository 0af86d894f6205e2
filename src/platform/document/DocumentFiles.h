#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Document.h"
#include "RecentFileList.h"
#include "platform/dialogs/UserPrompts.h"

namespace platform {

class Archive;

// Loads a document from an archive on the file at path; on failure the contents are reset and
// the message to show is returned ("Unexpected file format.", the read failure's message for
// the path, or "Failed to open document.").
std::string LoadDocument(Document& document, Archive& archive, const std::string& path);

// The absolute, normal spelling of a document's path, so that a path stays valid whatever the
// working folder later is and one file is one recent entry however a path spells it.
std::string NormalDocumentPath(const std::string& path);

// The New, Open, Save, Save As and save-prompt sequences around a document.
class DocumentFiles {
public:
    DocumentFiles(Document& document, UserPrompts& prompts)
        : m_document(document), m_prompts(prompts) {}

    enum class OpenResult { Opened, Cancelled, Failed };

    // A document opened or saved under a new name goes to the top of the list.
    void SetRecentFileList(RecentFileList* list) { m_pRecentFiles = list; }

    // Asks to save a modified document first; false when the user cancelled.
    bool NewDocument();
    bool OpenDocumentFile(const std::string& path) { return Open(path) == OpenResult::Opened; }
    // Open, telling a cancelled save question from a document that could not be opened. The
    // path is made normal first.
    OpenResult Open(const std::string& path);
    bool Save();
    bool SaveAs();
    // While the document is modified asks "Save changes to ...?"; false means cancel.
    bool SaveModified();

    // The steps below the prompts.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);

private:
    bool FailLoad(const std::string& message);
    void AddToRecentFileList(const std::string& path);

    Document& m_document;
    UserPrompts& m_prompts;
    RecentFileList* m_pRecentFiles = nullptr;
};

}  // namespace platform

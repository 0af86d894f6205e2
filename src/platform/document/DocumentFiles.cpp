/*
 * Takes one document through being created, opened and saved, asking and reporting through the
 * prompts. New and Open both pass SaveModified before they touch the contents, so a cancelled
 * question or a failed save leaves the document as it was. The modified flag is cleared only once
 * a load or a save has wholly succeeded, and a path enters the recent list only after that.
 * Failures travel up as a message, where an empty string means success.
 */
#include "DocumentFiles.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Archive.h"
#include "platform/files/FileIO.h"
#include "platform/files/FileWriter.h"

namespace platform {
namespace {

constexpr const char* kUnexpectedFormat = "Unexpected file format.";
constexpr const char* kFailedToOpen = "Failed to open document.";
constexpr const char* kFailedToSave = "Failed to save document.";

}  // namespace

std::string LoadDocument(Document& document, Archive& archive, const std::string& path) {
    std::string failure;
    try {
        document.Serialize(archive);
    } catch (const ArchiveEndOfFile&) {
        failure = kUnexpectedFormat;
    } catch (const ArchiveTooLarge& error) {
        failure = error.what();
    } catch (const FileReadFailure& error) {
        // The message can come back empty, and an empty failure would count as a successful load,
        // hence the general text as a fallback.
        failure = FileErrorMessage(error.Error(), path);
        if (failure.empty()) {
            failure = kFailedToOpen;
        }
    } catch (const std::exception&) {
        failure = kFailedToOpen;
    }
    if (!failure.empty()) {
        document.DeleteContents();
    }
    return failure;
}

// The system takes ".." after a link up from where the link leads, so the folders of a path
// with ".." are resolved first. A path that cannot be made absolute stays as it is.
std::string NormalDocumentPath(const std::string& path) {
    // With an error code the call reports failure here instead of throwing.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
        return path;
    }
    // The search compares whole path components, so a file named "a..b" does not match. Without
    // ".." the spelling is tidied by text alone and links in the path keep their names.
    if (std::ranges::find(absolute, std::filesystem::path("..")) == absolute.end()) {
        return absolute.lexically_normal().string();
    }
    // Only the folder is resolved, so a document that is itself a link keeps its own name. With
    // /a/link leading to /x/y, "/a/link/../b.tsn" becomes /x/b.tsn, where tidying the text alone
    // would give /a/b.tsn.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(absolute.parent_path(), error);
    return (error ? absolute : folder / absolute.filename()).lexically_normal().string();
}

bool DocumentFiles::NewDocument() {
    if (!SaveModified()) {
        return false;
    }
    if (!m_document.OnNewDocument()) {
        return false;
    }
    m_document.SendInitialUpdate();
    return true;
}

DocumentFiles::OpenResult DocumentFiles::Open(const std::string& given) {
    const std::string path = NormalDocumentPath(given);
    if (!SaveModified()) {
        return OpenResult::Cancelled;
    }
    if (!OnOpenDocument(path)) {
        return OpenResult::Failed;
    }
    AddToRecentFileList(path);
    m_document.SendInitialUpdate();
    return OpenResult::Opened;
}

void DocumentFiles::AddToRecentFileList(const std::string& path) {
    if (m_pRecentFiles != nullptr) {
        m_pRecentFiles->Add(path);
    }
}

bool DocumentFiles::OnOpenDocument(const std::string& path) {
    ReadableFile file;
    // The file is opened before the contents are deleted, so one that cannot be opened leaves the
    // current document untouched.
    if (const FileError error = file.Open(path); error != FileError::None) {
        const std::string message = FileErrorMessage(error, path);
        m_prompts.ShowError(message.empty() ? kFailedToOpen : message);
        return false;
    }
    m_document.DeleteContents();
    // The document counts as modified for as long as its contents are only partly read; the flag
    // falls at the end of a good load, or through OnNewDocument after a failed one.
    m_document.SetModifiedFlag(true);
    // Only as much of the file is read as the document takes from it.
    Archive archive = Archive::ForLoading(
        [&file](std::span<std::uint8_t> into) { return file.Read(into); }, file.Length());
    // An empty file is a valid document: the new contents with the resolution in use.
    const std::string failure = file.Length() == 0 ? "" : LoadDocument(m_document, archive, path);
    if (!failure.empty()) {
        return FailLoad(failure);
    }
    m_document.SetPathName(path);
    m_document.SetModifiedFlag(false);
    return true;
}

// The contents may have been replaced part-way, so the document becomes a new one, and its
// views follow so that none keeps showing what was there before.
bool DocumentFiles::FailLoad(const std::string& message) {
    m_document.DeleteContents();
    m_prompts.ShowError(message);
    // This also forgets the file the document had before, so a later Save asks for a name instead
    // of writing an empty document over that file.
    m_document.OnNewDocument();
    m_document.SendInitialUpdate();
    return false;
}

// Leaves the document's path and the recent list to Save and SaveAs. The whole document is
// serialized into memory before the file is written, so an exception in Serialize leaves an
// existing file as it was.
bool DocumentFiles::OnSaveDocument(const std::string& path) {
    std::string failure;
    try {
        Archive archive = Archive::ForStoring();
        m_document.Serialize(archive);
        const FileError error = SaveFileBytes(path, archive.StoredBytes());
        if (error != FileError::None) {
            failure = FileErrorMessage(error, path);
            if (failure.empty()) {
                failure = kFailedToSave;
            }
        }
    } catch (const std::exception&) {
        failure = kFailedToSave;
    }
    if (!failure.empty()) {
        m_prompts.ShowError(failure);
        return false;
    }
    m_document.SetModifiedFlag(false);
    return true;
}

bool DocumentFiles::Save() {
    if (m_document.GetPathName().empty()) {
        return SaveAs();
    }
    if (!OnSaveDocument(m_document.GetPathName())) {
        return false;
    }
    AddToRecentFileList(m_document.GetPathName());
    return true;
}

// False stands for a dismissed dialog as well as for a failed write. The new path is taken over
// only after the write, so a failed save leaves the document tied to its former file.
bool DocumentFiles::SaveAs() {
    const std::string& current = m_document.GetPathName();
    const auto path = m_prompts.AskSavePath(current.empty() ? m_document.GetTitle() : current);
    if (!path) {
        return false;
    }
    if (!OnSaveDocument(*path)) {
        return false;
    }
    m_document.SetPathName(*path);
    AddToRecentFileList(*path);
    return true;
}

// True means the caller may go on and replace the contents. Answering Yes passes on the result of
// Save, so a failed write or a dismissed Save As dialog stops the caller just as Cancel does.
bool DocumentFiles::SaveModified() {
    if (!m_document.IsModified()) {
        return true;
    }
    const std::string& name = m_document.GetTitle();
    switch (m_prompts.ShowMessage("Save changes to " + name + "?", UserPrompts::Icon::Question,
                                  UserPrompts::Buttons::YesNoCancel)) {
        case UserPrompts::Answer::Yes:
            return Save();
        case UserPrompts::Answer::No:
            return true;
        default:
            return false;
    }
}

}  // namespace platform

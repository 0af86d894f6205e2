#pragma once

#include <optional>
#include <string>

#include "platform/dialogs/FileDialogType.h"
#include "platform/dialogs/FolderMemory.h"
#include "platform/dialogs/UserPrompts.h"

class QWidget;

namespace platform {

// Asks for a document to open in a file dialog, offering the type's documents first and
// starting in the folders' start folder when there are folders; nothing when the user cancels.
std::optional<std::string> AskOpenPath(QWidget* parent, const FileDialogType& type,
                                       FolderMemory* folders = nullptr);

// Messages in message boxes and the Save As and Export questions in file dialogs, over a parent
// window.
class QtUserPrompts final : public UserPrompts {
public:
    // Save As offers the type's documents, and all files, when there is a type. With folders,
    // the dialogs start in the folder last used.
    explicit QtUserPrompts(QWidget* parent = nullptr,
                           std::optional<FileDialogType> type = std::nullopt,
                           FolderMemory* folders = nullptr)
        : m_pParent(parent), m_type(std::move(type)), m_pFolders(folders) {}
    void SetParent(QWidget* parent) { m_pParent = parent; }

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;
    std::optional<std::string> AskExportPath(const std::string& suggestedName) override;

private:
    QWidget* m_pParent;
    std::optional<FileDialogType> m_type;
    FolderMemory* m_pFolders;
};

}  // namespace platform

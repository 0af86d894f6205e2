#pragma once

#include <optional>
#include <string>

#include "platform/dialogs/FileDialogType.h"
#include "platform/dialogs/UserPrompts.h"

class QWidget;

namespace platform {

// Asks for a document to open in a file dialog, offering the type's documents first; nothing
// when the user cancels.
std::optional<std::string> AskOpenPath(QWidget* parent, const FileDialogType& type);

// Asks where to export the image, offering PNG, BMP and PPM files; the suggestion is a path, or
// a bare name for the documents folder. Nothing when the user cancels.
std::optional<std::string> AskExportPath(QWidget* parent, const std::string& suggestedName);

// Messages in message boxes and the Save As question in a file dialog, over a parent window.
class QtUserPrompts final : public UserPrompts {
public:
    // Save As offers the type's documents, and all files, when there is a type.
    explicit QtUserPrompts(QWidget* parent = nullptr,
                           std::optional<FileDialogType> type = std::nullopt)
        : m_pParent(parent), m_type(std::move(type)) {}
    void SetParent(QWidget* parent) { m_pParent = parent; }

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;

private:
    QWidget* m_pParent;
    std::optional<FileDialogType> m_type;
};

}  // namespace platform

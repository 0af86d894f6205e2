#pragma once

#include <optional>
#include <string>

#include "platform/dialogs/UserPrompts.h"
#include "platform/document/DocTemplate.h"

class QWidget;

namespace platform {

// Asks for a document to open in a file dialog, offering the template's documents first;
// nothing when the user cancels.
std::optional<std::string> AskOpenPath(QWidget* parent, const DocTemplate& docTemplate);

// Messages in message boxes and the Save As question in a file dialog, over a parent window.
class QtUserPrompts final : public UserPrompts {
public:
    // Save As offers the template's documents, and all files, when there is a template.
    explicit QtUserPrompts(QWidget* parent = nullptr, const DocTemplate* docTemplate = nullptr)
        : m_pParent(parent), m_pDocTemplate(docTemplate) {}
    void SetParent(QWidget* parent) { m_pParent = parent; }

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;

private:
    QWidget* m_pParent;
    const DocTemplate* m_pDocTemplate;
};

}  // namespace platform

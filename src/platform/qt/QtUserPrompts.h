#pragma once

#include <optional>
#include <string>

#include "platform/core/UserPrompts.h"

class QWidget;

namespace platform {

// Asks for a document to open in a file dialog; nothing when the user cancels.
std::optional<std::string> AskOpenPath(QWidget* parent);

// Messages in message boxes and the Save As question in a file dialog, over a parent window.
class QtUserPrompts final : public UserPrompts {
public:
    explicit QtUserPrompts(QWidget* parent = nullptr) : m_pParent(parent) {}
    void SetParent(QWidget* parent) { m_pParent = parent; }

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;

private:
    QWidget* m_pParent;
};

}  // namespace platform

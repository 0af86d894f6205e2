#pragma once

#include <optional>
#include <string>

namespace platform {

// What the user is told when an operation runs out of memory.
inline constexpr const char* kOutOfMemoryMessage = "Out of memory.";

// The one way the program shows messages and asks the user for a file, so that tests can
// read what was shown and give the answers.
class UserPrompts {
public:
    enum class Icon { Error, Warning, Information, Question };
    enum class Buttons { Ok, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~UserPrompts() = default;
    virtual Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) = 0;
    // The path to save to, or nothing when the user cancels. The suggestion is the document's
    // path, or its title while it has none.
    virtual std::optional<std::string> AskSavePath(const std::string& suggestedName) = 0;
    // Where to export the image, offered under the suggested file name; nothing when the user
    // cancels, or where no one can be asked.
    virtual std::optional<std::string> AskExportPath(const std::string& /*suggestedName*/) {
        return std::nullopt;
    }

    void ShowError(const std::string& text) { ShowMessage(text, Icon::Error, Buttons::Ok); }
};

}  // namespace platform

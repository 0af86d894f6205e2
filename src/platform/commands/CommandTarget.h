#pragma once

#include <functional>
#include <span>

namespace platform {

// One command a target carries out, with the rule that enables it (none: always enabled).
struct CommandHandler {
    int id = 0;
    std::function<void()> run;
    std::function<bool()> isEnabled;
};

// Something that handles commands: a view, a document, a frame.
class CommandTarget {
public:
    virtual std::span<const CommandHandler> CommandHandlers() const = 0;

protected:
    ~CommandTarget() = default;
};

}  // namespace platform

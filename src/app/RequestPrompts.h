#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/dialogs/UserPrompts.h"

// The main window's prompts. While a remote request runs, its client is answered before the
// first message or dialog shows, since a client need not wait for the user; the box still
// shows. A message answers with its own text, a question with what the user is asked.
class RequestPrompts final : public platform::UserPrompts {
public:
    // Answers the request with the reason it failed, or with an empty string for OK.
    using Reply = std::function<void(const std::string& failure)>;

    explicit RequestPrompts(platform::UserPrompts& prompts) : m_prompts(prompts) {}

    // Answers through reply before the first prompt while the scope lasts.
    class RequestScope {
    public:
        RequestScope(RequestPrompts& prompts, Reply reply) : m_prompts(prompts) {
            m_prompts.m_reply = std::move(reply);
        }
        RequestScope(const RequestScope&) = delete;
        RequestScope& operator=(const RequestScope&) = delete;
        ~RequestScope() { m_prompts.m_reply = nullptr; }

    private:
        RequestPrompts& m_prompts;
    };

    Answer ShowMessage(const std::string& text, Icon icon, Buttons buttons) override;
    std::optional<std::string> AskSavePath(const std::string& suggestedName) override;
    std::optional<std::string> AskExportPath(const std::string& suggestedName) override;

private:
    void ReplyFirst(const std::string& failure);

    platform::UserPrompts& m_prompts;
    Reply m_reply;
};

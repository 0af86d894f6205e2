#include "RequestPrompts.h"

#include <algorithm>

platform::UserPrompts::Answer RequestPrompts::ShowMessage(const std::string& text, Icon icon,
                                                          Buttons buttons) {
    ReplyFirst(buttons == Buttons::Ok ? text : "the user is asked: " + text);
    return m_prompts.ShowMessage(text, icon, buttons);
}

std::optional<std::string> RequestPrompts::AskSavePath(const std::string& suggestedName) {
    ReplyFirst("the user is asked where to save " + suggestedName);
    return m_prompts.AskSavePath(suggestedName);
}

// The reply is one line, whatever the message holds.
void RequestPrompts::ReplyFirst(const std::string& failure) {
    if (!m_reply) {
        return;
    }
    std::string line = failure;
    std::ranges::replace_if(
        line, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    const Reply reply = std::move(m_reply);
    m_reply = nullptr;
    reply(line);
}

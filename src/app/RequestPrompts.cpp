/*
 * Forwards each prompt to the wrapped prompts and returns their answer, after first handing any
 * pending reply a line of text.
 */
#include "RequestPrompts.h"

#include <utility>

platform::UserPrompts::Answer RequestPrompts::ShowMessage(const std::string& text, Icon icon,
                                                          Buttons buttons) {
    ReplyFirst(buttons == Buttons::Ok ? text : "the user is asked: " + text);
    return m_prompts.ShowMessage(text, icon, buttons);
}

std::optional<std::string> RequestPrompts::AskSavePath(const std::string& suggestedName) {
    ReplyFirst("the user is asked where to save " + suggestedName);
    return m_prompts.AskSavePath(suggestedName);
}

std::optional<std::string> RequestPrompts::AskExportPath(const std::string& suggestedName) {
    ReplyFirst("the user is asked where to export " + suggestedName);
    return m_prompts.AskExportPath(suggestedName);
}

// Only the first prompt answers; the connection keeps the reply to one line.
void RequestPrompts::ReplyFirst(const std::string& failure) {
    // Empty outside a RequestScope and once a prompt has answered.
    if (!m_reply) {
        return;
    }
    const Reply reply = std::move(m_reply);
    // A moved-from std::function is left unspecified, so it is cleared by hand, before the call,
    // lest a prompt raised inside the reply answer again.
    m_reply = nullptr;
    reply(failure);
}

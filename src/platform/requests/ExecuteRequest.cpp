#include "ExecuteRequest.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

struct Form {
    std::string_view opening;
    ExecuteRequest::Kind kind;
    std::size_t arguments;
};

// Each spelling is tried in turn; "[print(" is the beginning of "[printto(" too.
constexpr std::array<Form, 4> kForms{{{"[printto(", ExecuteRequest::Kind::PrintTo, 4},
                                      {"[print(", ExecuteRequest::Kind::Print, 1},
                                      {"[open(", ExecuteRequest::Kind::Open, 3},
                                      {"[open(", ExecuteRequest::Kind::Open, 1}}};

// The parameter is unsigned because the bytes of non-ASCII UTF-8 would be negative in a signed
// char and pass for control characters.
bool IsPlainText(std::string_view text) {
    return std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Reads "argument" from the start of text, leaving text after its closing quote.
std::optional<std::string> TakeQuoted(std::string_view& text, std::size_t maxLength) {
    if (!text.starts_with('"')) {
        return std::nullopt;
    }
    // The opening quote is at 0, so the argument's length is end - 1: for "/a" end is 3 and the
    // length 2. An empty pair of quotes gives 0 and is accepted here. There is no escape: the next
    // quote ends the argument.
    const std::size_t end = text.find('"', 1);
    if (end == std::string_view::npos || end - 1 > maxLength) {
        return std::nullopt;
    }
    std::string argument(text.substr(1, end - 1));
    text.remove_prefix(end + 1);
    if (!IsPlainText(argument)) {
        return std::nullopt;
    }
    return argument;
}

std::optional<std::vector<std::string>> TakeArguments(std::string_view text, std::size_t count) {
    std::vector<std::string> arguments;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) {
            if (!text.starts_with(',')) {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        // The first argument is the path in each form, so it alone gets the longer limit.
        const auto argument = TakeQuoted(text, index == 0 ? kMaxPathLength : kMaxNameLength);
        if (!argument) {
            return std::nullopt;
        }
        arguments.push_back(*argument);
    }
    // Comparing the whole remainder refuses an extra argument and anything written after the
    // request.
    if (text != ")]") {
        return std::nullopt;
    }
    return arguments;
}

}  // namespace

bool IsLaunchId(std::string_view id) {
    return id.size() <= kMaxNameLength && std::ranges::all_of(id, [](char c) {
               return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
           });
}

namespace {

// The request the arguments of one spelling make, or nothing when they break its rules.
std::optional<ExecuteRequest> RequestFrom(const Form& form,
                                          const std::vector<std::string>& arguments) {
    if (!arguments[0].starts_with('/')) {
        return std::nullopt;
    }
    ExecuteRequest request{form.kind, arguments[0], {}, {}, {}, {}};
    if (form.kind == ExecuteRequest::Kind::PrintTo) {
        request.printer = arguments[1];
        request.driver = arguments[2];
        request.port = arguments[3];
        if (request.printer.empty()) {
            return std::nullopt;
        }
    } else if (form.arguments == 3) {
        request.activation = {arguments[1], arguments[2]};
        if (request.activation.IsEmpty() || !IsLaunchId(arguments[1]) ||
            !IsLaunchId(arguments[2])) {
            return std::nullopt;
        }
    }
    return request;
}

}  // namespace

std::optional<ExecuteRequest> ParseExecuteRequest(std::string_view text) {
    if (text.size() > kMaxRequestLength) {
        return std::nullopt;
    }
    for (const Form& form : kForms) {
        if (!text.starts_with(form.opening)) {
            continue;
        }
        const auto arguments = TakeArguments(text.substr(form.opening.size()), form.arguments);
        if (arguments) {
            return RequestFrom(form, *arguments);
        }
    }
    return std::nullopt;
}

namespace {

// The arguments a request is spelled with. An open without the launch's ids takes the
// one-argument form.
std::vector<std::string> ArgumentsOf(const ExecuteRequest& request) {
    if (request.kind == ExecuteRequest::Kind::PrintTo) {
        return {request.path, request.printer, request.driver, request.port};
    }
    if (request.kind == ExecuteRequest::Kind::Open && !request.activation.IsEmpty()) {
        return {request.path, request.activation.startupId, request.activation.token};
    }
    return {request.path};
}

}  // namespace

// Formed as the parser reads it, and kept only when the parser reads back every argument.
std::optional<std::string> FormatExecuteRequest(const ExecuteRequest& request) {
    const std::vector<std::string> arguments = ArgumentsOf(request);
    const auto* form = std::ranges::find_if(kForms, [&](const Form& candidate) {
        return candidate.kind == request.kind && candidate.arguments == arguments.size();
    });
    if (form == kForms.end()) {
        return std::nullopt;
    }
    std::string text(form->opening);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        text += (index > 0 ? ",\"" : "\"") + arguments[index] + '"';
    }
    text += ")]";
    const std::optional<ExecuteRequest> read = ParseExecuteRequest(text);
    if (!read || *read != request) {
        return std::nullopt;
    }
    return text;
}

}  // namespace platform

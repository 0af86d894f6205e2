#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/requests/ExecuteRequest.h"

namespace {

using platform::ExecuteRequest;

std::string Quoted(const std::string& argument) {
    return "\"" + argument + "\"";
}

// The request as a client spells it.
std::string Spelled(const ExecuteRequest& request) {
    switch (request.kind) {
        case ExecuteRequest::Kind::Open:
            if (!request.activation.IsEmpty()) {
                return "[open(" + Quoted(request.path) + "," +
                       Quoted(request.activation.startupId) + "," +
                       Quoted(request.activation.token) + ")]";
            }
            return "[open(" + Quoted(request.path) + ")]";
        case ExecuteRequest::Kind::Print:
            return "[print(" + Quoted(request.path) + ")]";
        case ExecuteRequest::Kind::PrintTo:
            break;
    }
    return "[printto(" + Quoted(request.path) + "," + Quoted(request.printer) + "," +
           Quoted(request.driver) + "," + Quoted(request.port) + ")]";
}

bool IsPlainArgument(const std::string& argument, std::size_t maxLength) {
    if (argument.size() > maxLength) {
        return false;
    }
    for (const unsigned char c : argument) {
        if (c < 0x20 || c == 0x7F || c == '"') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Whatever the parser accepts is exactly one request, spelled as the text is, within the
// bounds: an absolute path, a named printer, no quote or control character in any argument, and
// launch ids a launcher could have written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto request = platform::ParseExecuteRequest(text);
    if (!request) {
        return 0;
    }
    FUZZ_REQUIRE(text.size() <= platform::kMaxRequestLength);
    FUZZ_REQUIRE(Spelled(*request) == text);
    FUZZ_REQUIRE(request->path.starts_with('/'));
    FUZZ_REQUIRE(IsPlainArgument(request->path, platform::kMaxPathLength));
    for (const std::string* name : {&request->printer, &request->driver, &request->port}) {
        FUZZ_REQUIRE(IsPlainArgument(*name, platform::kMaxNameLength));
    }
    FUZZ_REQUIRE((request->kind == ExecuteRequest::Kind::PrintTo) != request->printer.empty());
    // The launch's ids: on an open alone, printable ASCII without a backslash.
    for (const std::string* id : {&request->activation.startupId, &request->activation.token}) {
        FUZZ_REQUIRE(IsPlainArgument(*id, platform::kMaxNameLength));
        FUZZ_REQUIRE(id->find('\\') == std::string::npos);
        FUZZ_REQUIRE(request->kind == ExecuteRequest::Kind::Open || id->empty());
        for (const unsigned char c : *id) {
            FUZZ_REQUIRE(c < 0x80);
        }
    }
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/desktop/MimeAppsList.h"

namespace {

constexpr const char* kType = "application/x-tessaron";
constexpr const char* kId = "com.orvanta.Tessaron.desktop";

}  // namespace

// Another program's mimeapps.list, as start-up and /Unregister edit it: making Tessaron the
// default and taking it out again gives back the bytes there were, and a second start changes
// nothing more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string registered = platform::WithDefaultApplication(text, kType, kId);
    FUZZ_REQUIRE(platform::WithDefaultApplication(registered, kType, kId) == registered);
    if (text.find(kId) == std::string::npos) {
        FUZZ_REQUIRE(platform::WithoutApplication(registered, kType, kId) == text);
    }
    return 0;
}

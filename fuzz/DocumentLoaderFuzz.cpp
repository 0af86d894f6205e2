#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "model/Resolution.h"
#include "model/TessaronDoc.h"
#include "platform/document/DocumentFiles.h"
#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

namespace {

std::int32_t Int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        value |= static_cast<std::uint32_t>(bytes[offset + index]) << (8 * index);
    }
    return static_cast<std::int32_t>(value);
}

// A file that holds exactly what it announces, with a resolution the program keeps.
bool IsExactFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) {
        return false;
    }
    const std::int32_t count = Int32At(bytes, 4);
    return IsValidResolution(Int32At(bytes, 0)) && count > 0 &&
           bytes.size() == 8 + 24 * static_cast<std::size_t>(count);
}

}  // namespace

// Every load leaves the document within its invariants; whatever loads is saved and loaded back
// unchanged, and a file that holds exactly what it announces is saved as its own bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::MemoryProfile profile;
    static CTessaronDoc document(profile);
    const std::span<const std::uint8_t> input(data, size);
    const std::string failure = modelsupport::LoadDocumentBytes(document, input);
    FUZZ_REQUIRE(IsValidResolution(document.GetResolution()));
    FUZZ_REQUIRE(document.GetRegionCount() >= 1);
    if (!failure.empty()) {
        FUZZ_REQUIRE(failure == "Unexpected file format.");
        return 0;
    }
    const modelsupport::Bytes stored = modelsupport::Store(document);
    if (IsExactFile(input)) {
        FUZZ_REQUIRE(stored.size() == size && std::memcmp(stored.data(), data, size) == 0);
    }
    CTessaronDoc again(profile);
    FUZZ_REQUIRE(modelsupport::LoadDocumentBytes(again, stored).empty());
    FUZZ_REQUIRE(modelsupport::Store(again) == stored);
    return 0;
}

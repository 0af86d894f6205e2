#include <gtest/gtest.h>

#include <random>

#include "model/Resolution.h"
#include "platform/document/DocumentFiles.h"
#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"

using modelsupport::Bytes;

namespace {

// Valid files, then random edits of them: flipped bytes, cuts, appended bytes, odd counts.
Bytes RandomInput(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> regions(0, 4);
    const int count = regions(random);
    std::vector<CStackItem> items(static_cast<std::size_t>(count));
    Bytes bytes = modelsupport::DocumentBytes(byte(random) * 8, count, items);
    for (auto& b : bytes) {
        if (byte(random) < 24) {
            b = static_cast<std::uint8_t>(byte(random));
        }
    }
    switch (byte(random) % 4) {
        case 0:
            bytes.resize(static_cast<std::size_t>(byte(random)) % (bytes.size() + 1));
            break;
        case 1:
            bytes.insert(bytes.end(), static_cast<std::size_t>(byte(random) % 30), 0x7F);
            break;
        case 2:
            bytes[4 + static_cast<std::size_t>(byte(random) % 4)] =
                static_cast<std::uint8_t>(byte(random));
            break;
        default:
            break;
    }
    return bytes;
}

}  // namespace

// A bounded random-input run of the loader: it never crashes or leaks, every load leaves
// the document within its invariants, and whatever loads stores and loads back the same.
TEST(LoaderFuzz, RandomFilesKeepTheDocumentValid) {
    std::mt19937 random(20261222);
    platform::MemoryProfile profile;
    CTessaronDoc doc(profile);
    for (int run = 0; run < 20000; ++run) {
        const Bytes input = RandomInput(random);
        const std::string failure = modelsupport::LoadDocumentBytes(doc, input);
        ASSERT_TRUE(IsValidResolution(doc.GetResolution()));
        ASSERT_GE(doc.GetRegionCount(), 1);
        if (!failure.empty()) {
            ASSERT_EQ(failure, "Unexpected file format.");
            continue;
        }
        const Bytes stored = modelsupport::Store(doc);
        CTessaronDoc again(profile);
        ASSERT_EQ(modelsupport::LoadDocumentBytes(again, stored), "");
        ASSERT_EQ(modelsupport::Store(again), stored);
    }
}

/*
 * Stores an iteration choice as a tagged block of fixed length and reads it back, giving the
 * default choice for a block it cannot accept.
 */
#include "model/IterationsExtension.h"

#include <cstdint>

#include "platform/document/Archive.h"

namespace {

constexpr std::uint8_t kTag[4] = {'I', 'T', 'E', 'R'};
constexpr std::int32_t kPayloadLength = 8;
constexpr std::int32_t kAutomaticFlag = 1;
constexpr std::uint64_t kBlockLength = sizeof kTag + 4 + kPayloadLength;

bool ReadTag(platform::Archive& ar) {
    bool matches = true;
    for (const std::uint8_t expected : kTag) {
        // The read stands first in the &&, so all four bytes are consumed even after a mismatch.
        matches = ar.ReadByte() == expected && matches;
    }
    return matches;
}

}  // namespace

void WriteIterationsExtension(platform::Archive& ar, const IterationChoice& choice) {
    for (const std::uint8_t byte : kTag) {
        ar.WriteByte(byte);
    }
    ar.WriteInt32(kPayloadLength);
    ar.WriteInt32(choice.limit);
    ar.WriteInt32(choice.automatic ? kAutomaticFlag : 0);
}

IterationChoice ReadIterationsExtension(platform::Archive& ar) {
    // The size is checked first, so a missing or short block gives the default without reading
    // past the end.
    if (ar.BytesRemaining() < kBlockLength || !ReadTag(ar) || ar.ReadInt32() != kPayloadLength) {
        return {};
    }
    const std::int32_t limit = ar.ReadInt32();
    const std::int32_t flags = ar.ReadInt32();
    // Past this check flags is 0 or 1.
    if (!IsValidIterationLimit(limit) || (flags & ~kAutomaticFlag) != 0) {
        return {};
    }
    return IterationChoice{limit, flags == kAutomaticFlag};
}

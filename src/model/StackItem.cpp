/*
 * Saves and loads a region as three doubles, lowest byte first whatever the host; both branches of
 * Serialize must keep the same field order.
 */
#include "StackItem.h"

#include <bit>
#include <cstdint>

#include "platform/document/Archive.h"

namespace {

void StoreDouble(platform::Archive& ar, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        ar.WriteByte(static_cast<std::uint8_t>(bits >> shift));
    }
}

double LoadDouble(platform::Archive& ar) {
    std::uint64_t bits = 0;
    for (int shift = 0; shift < 64; shift += 8) {
        // Widened before the shift, because a byte promotes only to int and the shifts go up to
        // 56.
        bits |= static_cast<std::uint64_t>(ar.ReadByte()) << shift;
    }
    return std::bit_cast<double>(bits);
}

}  // namespace

void CStackItem::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        StoreDouble(ar, m_dLeft);
        StoreDouble(ar, m_dTop);
        StoreDouble(ar, m_dSide);
    } else {
        m_dLeft = LoadDouble(ar);
        m_dTop = LoadDouble(ar);
        m_dSide = LoadDouble(ar);
    }
}

#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/StackItem.h"
#include "model/TessaronDoc.h"
#include "platform/document/Archive.h"
#include "platform/document/DocumentFiles.h"
#include "platform/drawing/Geometry.h"

// Bit-for-bit equality of two regions, so that NaN fields compare equal to themselves.
inline bool SameBits(const CStackItem& a, const CStackItem& b) {
    return std::bit_cast<std::uint64_t>(a.m_dLeft) == std::bit_cast<std::uint64_t>(b.m_dLeft) &&
           std::bit_cast<std::uint64_t>(a.m_dTop) == std::bit_cast<std::uint64_t>(b.m_dTop) &&
           std::bit_cast<std::uint64_t>(a.m_dSide) == std::bit_cast<std::uint64_t>(b.m_dSide);
}

namespace modelsupport {

using Bytes = std::vector<std::uint8_t>;

// A view layout of a given image width, as the document's ZoomIn reads it.
class FixedLayout : public platform::ScrollLayout {
public:
    explicit FixedLayout(std::int32_t width) : m_size{width, width} {}
    platform::Size GetTotalSize() const override { return m_size; }
    platform::Point GetScrollPosition() const override { return {}; }

private:
    platform::Size m_size;
};

// Loads a document from a file's bytes, as Open does; the message to show on failure.
inline std::string LoadDocumentBytes(platform::Document& document,
                                     std::span<const std::uint8_t> bytes) {
    platform::Archive archive = platform::Archive::ForLoading(bytes);
    return platform::LoadDocument(document, archive, "");
}

inline Bytes Store(CTessaronDoc& doc) {
    platform::Archive ar = platform::Archive::ForStoring();
    doc.Serialize(ar);
    return ar.StoredBytes();
}

inline Bytes Record(CStackItem item) {
    platform::Archive ar = platform::Archive::ForStoring();
    item.Serialize(ar);
    return ar.StoredBytes();
}

// The bytes of a document file with the given resolution, count and regions.
inline Bytes DocumentBytes(std::int32_t resolution, std::int32_t count,
                           const std::vector<CStackItem>& regions) {
    platform::Archive ar = platform::Archive::ForStoring();
    ar.WriteInt32(resolution);
    ar.WriteInt32(count);
    for (CStackItem region : regions) {
        region.Serialize(ar);
    }
    return ar.StoredBytes();
}

inline CStackItem Region(double left, double top, double side) {
    CStackItem item;
    item.m_dLeft = left;
    item.m_dTop = top;
    item.m_dSide = side;
    return item;
}

}  // namespace modelsupport

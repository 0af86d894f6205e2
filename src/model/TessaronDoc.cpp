#include "TessaronDoc.h"

#include "Resolution.h"
#include "platform/core/Archive.h"
#include "platform/core/Profile.h"

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kResolutionEntry = "Resolution";
constexpr std::size_t kRegionRecordSize = 24;

}  // namespace

CTessaronDoc::CTessaronDoc(platform::Profile& profile)
    : m_profile(profile),
      m_nResolution(ClampResolution(
          m_profile.GetProfileInt(kSettingsSection, kResolutionEntry, kDefaultResolution))) {
    m_stack.emplace_back();
}

CTessaronDoc::~CTessaronDoc() {
    m_profile.WriteProfileInt(kSettingsSection, kResolutionEntry, m_nResolution);
    ClearStack();
}

void CTessaronDoc::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(m_nResolution);
        ar.WriteInt32(GetRegionCount());
        for (CStackItem& region : m_stack) {
            region.Serialize(ar);
        }
        return;
    }
    ClearStack();
    // A resolution outside 100..2000 is repaired at once, so it holds even if the rest fails.
    m_nResolution = ClampResolution(ar.ReadInt32());
    LoadRegions(ar);
}

void CTessaronDoc::LoadRegions(platform::Archive& ar) {
    const std::int32_t count = ar.ReadInt32();
    if (count <= 0) {
        m_stack.emplace_back();
        return;
    }
    // Refuse a count the remaining bytes cannot hold before setting any memory aside for it.
    if (static_cast<std::size_t>(count) > ar.BytesRemaining() / kRegionRecordSize) {
        throw platform::ArchiveEndOfFile();
    }
    m_stack.resize(static_cast<std::size_t>(count));
    for (CStackItem& region : m_stack) {
        region.Serialize(ar);
    }
}

void CTessaronDoc::DeleteContents() {
    ClearStack();
    m_stack.emplace_back();
}

void CTessaronDoc::GetCurrentRegion(CStackItem& region) const {
    region = m_stack.back();
}

void CTessaronDoc::ZoomIn(const platform::Rect& selection, const platform::ScrollLayout& view) {
    CStackItem current;
    GetCurrentRegion(current);
    const double width = static_cast<double>(view.GetTotalSize().cx);
    CStackItem zoomed;
    // Each product is formed before the division, and the division before the addition.
    zoomed.m_dLeft = (selection.left * current.m_dSide) / width + current.m_dLeft;
    zoomed.m_dTop = (selection.top * current.m_dSide) / width + current.m_dTop;
    zoomed.m_dSide = ((selection.right - selection.left) * current.m_dSide) / width;
    m_stack.push_back(zoomed);
    SetModifiedFlag(true);
}

void CTessaronDoc::ZoomOut() {
    if (m_stack.empty()) {
        return;
    }
    m_stack.pop_back();
    SetModifiedFlag(true);
}

void CTessaronDoc::ClearStack() {
    m_stack.clear();
    m_stack.shrink_to_fit();
}

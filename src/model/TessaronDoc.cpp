#include "TessaronDoc.h"

#include <string>

#include "Resolution.h"
#include "SettingsPrompt.h"
#include "model/CommandIds.h"
#include "platform/document/Archive.h"
#include "platform/settings/Profile.h"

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
    m_commands = {
        {ID_VIEW_SETTINGS, [this] { OnSettings(); },
         [this] { return m_pSettingsPrompt != nullptr; }},
    };
}

CTessaronDoc::~CTessaronDoc() {
    m_profile.WriteProfileInt(kSettingsSection, kResolutionEntry, m_nResolution);
    ClearStack();
}

std::span<const platform::CommandHandler> CTessaronDoc::CommandHandlers() const {
    return m_commands;
}

// Runs the dialog on a copy and takes the copy only when OK gives a different value.
void CTessaronDoc::OnSettings() {
    std::int32_t resolution = m_nResolution;
    if (m_pSettingsPrompt == nullptr || !m_pSettingsPrompt->AskResolution(resolution) ||
        resolution == m_nResolution) {
        return;
    }
    m_nResolution = resolution;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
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
    // Refuse a count the remaining bytes cannot hold, or one past the limit, before setting any
    // memory aside for it.
    if (static_cast<std::size_t>(count) > ar.BytesRemaining() / kRegionRecordSize) {
        throw platform::ArchiveEndOfFile();
    }
    if (count > kMaxRegions) {
        throw platform::ArchiveTooLarge("The document holds " + std::to_string(count) +
                                        " regions; a document may hold at most " +
                                        std::to_string(kMaxRegions) + ".");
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
    if (!CanZoomIn()) {
        return;
    }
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

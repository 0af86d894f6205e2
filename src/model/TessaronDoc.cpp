#include "TessaronDoc.h"

#include <string>

#include "Resolution.h"
#include "SettingsPrompt.h"
#include "model/CommandIds.h"
#include "model/IterationsExtension.h"
#include "model/IterationsPrompt.h"
#include "platform/document/Archive.h"
#include "platform/settings/Profile.h"

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kResolutionEntry = "Resolution";
constexpr const char* kIterationsEntry = "Iterations";
constexpr const char* kAutomaticIterationsEntry = "AutomaticIterations";
constexpr std::size_t kRegionRecordSize = 24;

// A bad limit in the profile falls back to 100; automatic is 1, anything else is off.
IterationChoice ChoiceFromProfile(platform::Profile& profile) {
    return IterationChoice{
        ClampIterationLimit(
            profile.GetProfileInt(kSettingsSection, kIterationsEntry, kDefaultIterationLimit)),
        profile.GetProfileInt(kSettingsSection, kAutomaticIterationsEntry, 0) == 1};
}

// Moves the top region of one stack onto the other; false where there is none.
bool MoveTopRegion(std::vector<CStackItem>& from, std::vector<CStackItem>& to) {
    if (from.empty()) {
        return false;
    }
    to.push_back(from.back());
    from.pop_back();
    return true;
}

}  // namespace

CTessaronDoc::CTessaronDoc(platform::Profile& profile)
    : m_profile(profile),
      m_nResolution(ClampResolution(
          m_profile.GetProfileInt(kSettingsSection, kResolutionEntry, kDefaultResolution))),
      m_iterations(ChoiceFromProfile(m_profile)),
      m_chosenIterations(m_iterations) {
    m_stack.emplace_back();
    m_commands = {
        {ID_VIEW_SETTINGS, [this] { OnSettings(); },
         [this] { return m_pSettingsPrompt != nullptr; }},
        {ID_VIEW_ITERATIONS, [this] { OnIterations(); },
         [this] { return m_pIterationsPrompt != nullptr; }},
    };
}

CTessaronDoc::~CTessaronDoc() {
    m_profile.WriteProfileInt(kSettingsSection, kResolutionEntry, m_nResolution);
    m_profile.WriteProfileInt(kSettingsSection, kIterationsEntry, m_chosenIterations.limit);
    m_profile.WriteProfileInt(kSettingsSection, kAutomaticIterationsEntry,
                              m_chosenIterations.automatic ? 1 : 0);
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

void CTessaronDoc::SetIterationChoice(const IterationChoice& choice) {
    m_iterations = choice;
    m_chosenIterations = choice;
}

// As Settings: the choice is taken only when OK gives a different one.
void CTessaronDoc::OnIterations() {
    IterationChoice choice = m_iterations;
    if (m_pIterationsPrompt == nullptr ||
        !m_pIterationsPrompt->AskIterations(choice, m_stack.back().m_dSide) ||
        choice == m_iterations) {
        return;
    }
    SetIterationChoice(choice);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
}

// A document at the default iteration choice is written with no extension block.
void CTessaronDoc::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(m_nResolution);
        ar.WriteInt32(GetRegionCount());
        for (CStackItem& region : m_stack) {
            region.Serialize(ar);
        }
        if (!m_iterations.IsDefault()) {
            WriteIterationsExtension(ar, m_iterations);
        }
        return;
    }
    ClearStack();
    // A resolution outside 100..2000 is repaired at once, so it holds even if the rest fails.
    m_nResolution = ClampResolution(ar.ReadInt32());
    LoadRegions(ar);
    m_iterations = ReadIterationsExtension(ar);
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
    m_iterations = m_chosenIterations;
}

void CTessaronDoc::GetCurrentRegion(CStackItem& region) const {
    region = m_stack.back();
}

void CTessaronDoc::ZoomIn(const platform::Rect& selection, const platform::ScrollLayout& view) {
    if (!CanZoomIn()) {
        return;
    }
    PushRegion(ZoomedRegion(selection, view));
}

CStackItem CTessaronDoc::ZoomedRegion(const platform::Rect& selection,
                                      const platform::ScrollLayout& view) const {
    CStackItem current;
    GetCurrentRegion(current);
    const double width = static_cast<double>(view.GetTotalSize().cx);
    CStackItem zoomed;
    // Each product is formed before the division, and the division before the addition.
    zoomed.m_dLeft = (selection.left * current.m_dSide) / width + current.m_dLeft;
    zoomed.m_dTop = (selection.top * current.m_dSide) / width + current.m_dTop;
    zoomed.m_dSide = ((selection.right - selection.left) * current.m_dSide) / width;
    return zoomed;
}

void CTessaronDoc::PushRegion(const CStackItem& region) {
    if (!CanZoomIn()) {
        return;
    }
    m_forward.clear();
    m_stack.push_back(region);
    SetModifiedFlag(true);
}

void CTessaronDoc::ZoomOut() {
    if (MoveTopRegion(m_stack, m_forward)) {
        SetModifiedFlag(true);
    }
}

void CTessaronDoc::ZoomForward() {
    if (MoveTopRegion(m_forward, m_stack)) {
        SetModifiedFlag(true);
    }
}

// New and Open come through here: the way forward belongs to the document that was shown.
void CTessaronDoc::ClearStack() {
    m_stack.clear();
    m_stack.shrink_to_fit();
    m_forward.clear();
}

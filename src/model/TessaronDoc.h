#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "StackItem.h"
#include "model/IterationLimit.h"
#include "platform/commands/CommandTarget.h"
#include "platform/document/Document.h"
#include "platform/drawing/Geometry.h"

namespace platform {
class Profile;
}
class SettingsPrompt;
class IterationsPrompt;

// The most regions a document holds: a file that announces more is refused before any is read,
// and Zoom In stops there, so every document saved opens again.
inline constexpr std::int32_t kMaxRegions = 1 << 20;

// The program's one document: the zoom stack, the resolution and the iteration limit. It
// carries the Settings and Iterations commands.
class CTessaronDoc : public platform::Document, public platform::CommandTarget {
public:
    // Reads the resolution and the last iteration choice from the profile; the destructor
    // writes them back there.
    explicit CTessaronDoc(platform::Profile& profile);
    ~CTessaronDoc() override;

    void Serialize(platform::Archive& ar) override;
    void DeleteContents() override;

    void GetCurrentRegion(CStackItem& region) const;
    // Pushes the region under the selection; the image width comes from the view's layout.
    void ZoomIn(const platform::Rect& selection, const platform::ScrollLayout& view);
    // False once the stack holds kMaxRegions; Zoom In then does nothing.
    bool CanZoomIn() const { return GetRegionCount() < kMaxRegions; }
    // The region ZoomIn would push, leaving the stack alone.
    CStackItem ZoomedRegion(const platform::Rect& selection,
                            const platform::ScrollLayout& view) const;
    // Pushes a region as Zoom In does, up to the limit: the way forward is emptied.
    void PushRegion(const CStackItem& region);
    // Pops the top region and keeps it as the first step of the way forward.
    void ZoomOut();
    // Pushes back the region the last Zoom Out popped.
    void ZoomForward();
    bool CanZoomForward() const { return !m_forward.empty(); }
    void ClearStack();

    std::int32_t GetResolution() const { return m_nResolution; }
    // Sets the resolution alone; marking the document and updating the views are the caller's.
    void SetResolution(std::int32_t resolution) { m_nResolution = resolution; }
    std::int32_t GetRegionCount() const { return static_cast<std::int32_t>(m_stack.size()); }
    const std::vector<CStackItem>& GetStack() const { return m_stack; }

    // The iteration choice of this document, and the limit it gives the current region.
    const IterationChoice& GetIterationChoice() const { return m_iterations; }
    std::int32_t GetIterationLimit() const { return m_iterations.LimitFor(m_stack.back().m_dSide); }
    // Sets the choice alone, as SetResolution does; it also becomes the one new documents take.
    void SetIterationChoice(const IterationChoice& choice);

    // Where the Settings command shows its dialog; without one the command is unavailable.
    void SetSettingsPrompt(SettingsPrompt* prompt) { m_pSettingsPrompt = prompt; }
    void OnSettings();
    // Likewise for the Iterations command.
    void SetIterationsPrompt(IterationsPrompt* prompt) { m_pIterationsPrompt = prompt; }
    void OnIterations();
    std::span<const platform::CommandHandler> CommandHandlers() const override;

private:
    void LoadRegions(platform::Archive& ar);

    platform::Profile& m_profile;
    SettingsPrompt* m_pSettingsPrompt = nullptr;
    IterationsPrompt* m_pIterationsPrompt = nullptr;
    std::vector<platform::CommandHandler> m_commands;
    std::vector<CStackItem> m_stack;
    // The regions Zoom Out popped, the last popped last; for this run only, never saved.
    std::vector<CStackItem> m_forward;
    std::int32_t m_nResolution;
    IterationChoice m_iterations;
    IterationChoice m_chosenIterations;  // the user's last choice, which new documents take
};

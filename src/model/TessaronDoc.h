#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "StackItem.h"
#include "platform/commands/CommandTarget.h"
#include "platform/document/Document.h"
#include "platform/drawing/Geometry.h"

namespace platform {
class Profile;
}
class SettingsPrompt;

// The most regions a document holds: a file that announces more is refused before any is read,
// and Zoom In stops there, so every document saved opens again.
inline constexpr std::int32_t kMaxRegions = 1 << 20;

// The program's one document: the zoom stack and the resolution. It carries the Settings
// command.
class CTessaronDoc : public platform::Document, public platform::CommandTarget {
public:
    // Reads the resolution from the profile; the destructor writes it back there.
    explicit CTessaronDoc(platform::Profile& profile);
    ~CTessaronDoc() override;

    void Serialize(platform::Archive& ar) override;
    void DeleteContents() override;

    void GetCurrentRegion(CStackItem& region) const;
    // Pushes the region under the selection; the image width comes from the view's layout.
    void ZoomIn(const platform::Rect& selection, const platform::ScrollLayout& view);
    // False once the stack holds kMaxRegions; Zoom In then does nothing.
    bool CanZoomIn() const { return GetRegionCount() < kMaxRegions; }
    void ZoomOut();
    void ClearStack();

    std::int32_t GetResolution() const { return m_nResolution; }
    // Sets the resolution alone; marking the document and updating the views are the caller's.
    void SetResolution(std::int32_t resolution) { m_nResolution = resolution; }
    std::int32_t GetRegionCount() const { return static_cast<std::int32_t>(m_stack.size()); }
    const std::vector<CStackItem>& GetStack() const { return m_stack; }

    // Where the Settings command shows its dialog; without one the command is unavailable.
    void SetSettingsPrompt(SettingsPrompt* prompt) { m_pSettingsPrompt = prompt; }
    void OnSettings();
    std::span<const platform::CommandHandler> CommandHandlers() const override;

private:
    void LoadRegions(platform::Archive& ar);

    platform::Profile& m_profile;
    SettingsPrompt* m_pSettingsPrompt = nullptr;
    std::vector<platform::CommandHandler> m_commands;
    std::vector<CStackItem> m_stack;
    std::int32_t m_nResolution;
};

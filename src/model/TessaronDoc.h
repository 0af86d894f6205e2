#pragma once

#include <cstdint>
#include <vector>

#include "StackItem.h"
#include "platform/core/Document.h"
#include "platform/core/Geometry.h"

namespace platform {
class Profile;
}

// The program's one document: the zoom stack and the resolution.
class CTessaronDoc : public platform::Document {
public:
    // Reads the resolution from the profile; the destructor writes it back there.
    explicit CTessaronDoc(platform::Profile& profile);
    ~CTessaronDoc() override;

    void Serialize(platform::Archive& ar) override;
    void DeleteContents() override;

    void GetCurrentRegion(CStackItem& region) const;
    // Pushes the region under the selection; the image width comes from the view's layout.
    void ZoomIn(const platform::Rect& selection, const platform::ScrollLayout& view);
    void ZoomOut();
    void ClearStack();

    std::int32_t GetResolution() const { return m_nResolution; }
    // The Settings command's change; the caller marks the document and updates the views.
    void SetResolution(std::int32_t resolution) { m_nResolution = resolution; }
    std::int32_t GetRegionCount() const { return static_cast<std::int32_t>(m_stack.size()); }
    const std::vector<CStackItem>& GetStack() const { return m_stack; }

private:
    void LoadRegions(platform::Archive& ar);

    platform::Profile& m_profile;
    std::vector<CStackItem> m_stack;
    std::int32_t m_nResolution;
};

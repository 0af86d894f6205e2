#pragma once

#include <cstdint>

#include "platform/drawing/DrawSurface.h"
#include "platform/drawing/Geometry.h"

// The square the user drags over the image, in image coordinates (right and bottom excluded).
// The owning view supplies the image size and the scroll position.
class CSelectionRect {
public:
    CSelectionRect() = default;

    // Set by the view's initial update; every other operation needs it.
    void SetView(const platform::ScrollLayout* view) { m_pView = view; }
    const platform::ScrollLayout* GetView() const { return m_pView; }

    // The press point in client coordinates becomes the anchor (left, top).
    void SetAnchor(platform::Point client);
    // The pointer in client coordinates becomes the corner (right, bottom).
    void SetCorner(platform::Point client);
    // Reshapes the rectangle into a square at the anchor that stays inside the image.
    void MakeSquare();
    // Inverts the outline. On the paint surface the origin already follows the scroll
    // position; on the window's surface the outline is shifted by it.
    void Draw(platform::DrawSurface& dc, bool paintSurface) const;
    // True for a square of at least one pixel wholly inside the image.
    bool IsValid() const;
    void SetEmpty() { m_rect.SetEmpty(); }
    // A square placed whole, from the keyboard or the wheel.
    void SetSquare(const platform::Rect& square) { m_rect = square; }

    const platform::Rect& Edges() const { return m_rect; }

private:
    platform::Rect m_rect;
    const platform::ScrollLayout* m_pView = nullptr;
};

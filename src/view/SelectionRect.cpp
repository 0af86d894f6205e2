#include "SelectionRect.h"

#include <algorithm>

void CSelectionRect::SetAnchor(platform::Point client) {
    const platform::Point scroll = m_pView->GetScrollPosition();
    m_rect.left = client.x + scroll.x;
    m_rect.top = client.y + scroll.y;
}

void CSelectionRect::SetCorner(platform::Point client) {
    const platform::Point scroll = m_pView->GetScrollPosition();
    m_rect.right = client.x + scroll.x;
    m_rect.bottom = client.y + scroll.y;
}

void CSelectionRect::MakeSquare() {
    const platform::Size image = m_pView->GetTotalSize();
    std::int32_t side = std::max(m_rect.Width(), m_rect.Height());
    // The side is measured one pixel past the last column and row, so the square comes out one
    // pixel short of the drag; the cut keeps right <= width and bottom <= height.
    if (m_rect.left + side - 1 >= image.cx) {
        side = image.cx - m_rect.left + 1;
    }
    if (m_rect.top + side - 1 >= image.cy) {
        side = image.cy - m_rect.top + 1;
    }
    m_rect.right = m_rect.left + side - 1;
    m_rect.bottom = m_rect.top + side - 1;
}

void CSelectionRect::Draw(platform::DrawSurface& dc, bool paintSurface) const {
    platform::Rect outline = m_rect;
    if (!paintSurface) {
        const platform::Point scroll = m_pView->GetScrollPosition();
        outline = outline.Offset(-scroll.x, -scroll.y);
    }
    dc.DrawFocusRect(outline);
}

bool CSelectionRect::IsValid() const {
    if (m_rect == platform::Rect{}) {
        return false;
    }
    const platform::Size image = m_pView->GetTotalSize();
    const platform::Rect inside =
        platform::Intersect(m_rect, platform::Rect{0, 0, image.cx, image.cy});
    return !inside.IsEmpty() && inside == m_rect;
}

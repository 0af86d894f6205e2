#pragma once

#include "platform/drawing/DrawSurface.h"

class QPainter;

namespace platform {

// A printed or previewed page: logical (0, 0) is the top-left corner of the printable area,
// one unit per device pixel.
class PrinterSurface final : public DrawSurface {
public:
    PrinterSurface(QPainter& painter, Size printable, bool preview = false);

    bool IsPrinting() const override { return true; }
    bool IsPreview() const override { return m_bPreview; }
    Size PrintableSize() const override { return m_printable; }
    void FillSolidRect(const Rect& rect, Colour colour) override;
    void BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) override;
    // One image call, without smoothing: a preview records it and replays it cheaply.
    void StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) override;
    // Paper cannot invert what is under it; pages carry no outline.
    void DrawFocusRect(const Rect&) override {}

private:
    QPainter& m_painter;
    Size m_printable;
    bool m_bPreview;
};

}  // namespace platform

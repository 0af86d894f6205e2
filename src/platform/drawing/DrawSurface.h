#pragma once

#include "Bitmap.h"
#include "Geometry.h"

namespace platform {

// Something to draw on: a window, an off-screen image, a printer page or a preview page.
// Coordinates are logical; each surface maps them to its own device pixels.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    virtual bool IsPrinting() const = 0;
    // A print preview's page, which is shown scaled down rather than printed.
    virtual bool IsPreview() const { return false; }
    // The printable area in device pixels; only printing surfaces have one.
    virtual Size PrintableSize() const = 0;

    // Fills the rectangle, right and bottom edges excluded, clipped to the surface.
    virtual void FillSolidRect(const Rect& rect, Colour colour) = 0;
    // Whether a copy made now is seen now. A window shows its changes once per frame of the
    // display, so a progressive render may gather what it draws until the frame is due.
    virtual bool IsFrameDue() const { return true; }
    // Copies the pixels of src starting at srcOrigin unchanged onto dest.
    virtual void BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) = 0;
    // Draws srcRect of src over dest with no smoothing: each source pixel becomes a solid block.
    virtual void StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) = 0;
    // Inverts the pixels of the rectangle's dotted outline, so that drawing the same outline
    // twice leaves the surface as it was. Draws nothing for an empty or inverted rectangle.
    virtual void DrawFocusRect(const Rect& rect) = 0;
};

// A surface over a bitmap in memory: logical point (0, 0) lies at device point origin.
class BitmapSurface : public DrawSurface {
public:
    explicit BitmapSurface(Bitmap& target, Point origin = {})
        : m_target(target), m_origin(origin) {}

    bool IsPrinting() const override { return false; }
    Size PrintableSize() const override { return Size{}; }
    void FillSolidRect(const Rect& rect, Colour colour) override;
    void BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) override;
    void StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) override;
    void DrawFocusRect(const Rect& rect) override;

    Bitmap& Target() { return m_target; }

protected:
    Rect ToDevice(const Rect& logical) const { return logical.Offset(m_origin.x, m_origin.y); }

private:
    Bitmap& m_target;
    Point m_origin;
};

}  // namespace platform

#pragma once

#include "platform/drawing/DrawSurface.h"

namespace platform {

// Told which part of a window's image a surface has just changed, in device pixels.
class DamageSink {
public:
    // blockCopy is true for BitBlt, the call a progressive render makes once per finished part.
    virtual void Damaged(const Rect& device, bool blockCopy) = 0;
    // Whether the window would show a change made now.
    virtual bool IsFrameDue() const = 0;

protected:
    ~DamageSink() = default;
};

// A surface over a window's image that reports every change, so that the window can show it.
class WindowSurface final : public BitmapSurface {
public:
    WindowSurface(Bitmap& windowImage, Point origin, DamageSink& sink)
        : BitmapSurface(windowImage, origin), m_sink(sink) {}

    bool IsFrameDue() const override { return m_sink.IsFrameDue(); }
    void FillSolidRect(const Rect& rect, Colour colour) override;
    void BitBlt(const Rect& dest, const Bitmap& src, Point srcOrigin) override;
    void StretchBlt(const Rect& dest, const Bitmap& src, const Rect& srcRect) override;
    void DrawFocusRect(const Rect& rect) override;

private:
    DamageSink& m_sink;
};

}  // namespace platform

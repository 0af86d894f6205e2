#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/StackItem.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DrawSurface.h"
#include "platform/drawing/Geometry.h"
#include "platform/keys/EscapeKeySource.h"

class ColumnEngine;

// What a render needs besides its arguments: the Esc key and the engine that computes pixels,
// and what goes on while a render computes, told before each column (the wait cursor's poll).
struct RenderServices {
    platform::EscapeKeySource& keys;
    ColumnEngine& engine;
    std::function<void()> beforeColumn = {};
};

// True when Esc is down or was pressed since the last query and the main window is in front.
// Every query consumes the press.
bool UserPressedEscape(platform::EscapeKeySource& keys);

// Draws the region on dc, each pixel followed for up to `iterations` iterates: renders into a
// new cached image and copies each finished column on the screen, copies the cached image when
// there is one, or renders scaled onto a page.
// Gives how many columns a new render on the screen drew (fewer than the image's width when
// Esc stopped it), and nothing when it copied the cached image or drew a page.
std::optional<int> DrawMandelbrot(const CStackItem& region, std::int32_t iterations,
                                  platform::Size imageSize,
                                  std::unique_ptr<platform::Bitmap>& cachedImage,
                                  platform::DrawSurface& dc, RenderServices services);

// Readies, in the background, the engine's buffers and the memory of the cached image for the
// next render at this size, so that its first columns do not wait for fresh pages.
void PrepareToDraw(platform::Size imageSize, ColumnEngine& engine);

// Copies the width x width square of the cached image to (0, 0) of dc.
void DrawCachedImage(const platform::Bitmap& image, int width, platform::DrawSurface& dc);

#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/drawing/Bitmap.h"

// Encoders of a bitmap as a 24-bit image file. Each hands its bytes to the sink a few rows at a
// time, so no second copy of the image is held; a sink that returns false ends the encoding.
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;

bool EncodePpm(const platform::Bitmap& image, const ByteSink& sink);
bool EncodeBmp(const platform::Bitmap& image, const ByteSink& sink);
// level: a zlib compression level, 0 (none) to 9 (smallest), or -1 for zlib's default.
// threads: how many threads compress bands of rows at once, the calling one included.
bool EncodePng(const platform::Bitmap& image, const ByteSink& sink, int level = -1,
               int threads = 1);

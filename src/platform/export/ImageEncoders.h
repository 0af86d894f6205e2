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
// Lends threads to a piece of work: runs eachHelper on each thread it has to spare while
// onCaller runs on the calling thread, and returns once onCaller has and no thread runs
// eachHelper any more. onCaller gets the work done whether or not any helper comes.
using WorkSharing = std::function<void(const std::function<void()>& eachHelper,
                                       const std::function<void()>& onCaller)>;

// level: a zlib compression level, 0 (none) to 9 (smallest), or -1 for zlib's default.
// share: the threads that compress bands of rows beside the calling one; none without it.
bool EncodePng(const platform::Bitmap& image, const ByteSink& sink, int level = -1,
               const WorkSharing& share = {});

#pragma once

#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/export/ImageEncoders.h"

// The image format for the output file's extension ("png", "ppm" or "bmp"), or an empty
// string when the extension is none of these.
std::string ImageFormatFor(const std::string& path);
// Why a path without one of those extensions cannot be written.
std::string UnknownFormatMessage(const std::string& path);

// Writes the bitmap to path in the given format, replacing the file only once the whole image
// is written and on disk. A PNG is compressed at the zlib level given, -1 for zlib's default,
// on the threads share lends beside the calling one. Returns the message to show on failure,
// or an empty string.
std::string WriteImage(const platform::Bitmap& image, const std::string& path,
                       const std::string& format, int pngCompression = -1,
                       const WorkSharing& share = {});

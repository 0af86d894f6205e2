#pragma once

#include <array>

#include "platform/drawing/Bitmap.h"

// The 512 colours of the image: entry 64 r + 8 g + b has the levels r, g and b of red, green
// and blue, each level k from 0 to 7 being 255 k / 7.
using Palette = std::array<platform::Colour, 512>;

void BuildPalette(Palette& palette);

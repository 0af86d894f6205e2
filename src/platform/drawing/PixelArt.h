#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace platform {

// The sides of the icons a desktop's icon theme asks for.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Pixel art made larger without a new colour: each pixel becomes a square of factor × factor
// pixels, so the picture stays as sharp as it was drawn.
QImage WholePixelScaled(const QImage& picture, int factor);

// An icon of the picture with a whole-pixel copy for each screen scale from 1 to 4, so that no
// scale smooths it; a disabled button greys the copy its screen uses.
QIcon WholePixelIcon(const QImage& picture);

// The picture for an icon of size × size pixels: the largest of the square pictures whose side
// divides the size, scaled by whole pixels; where none does, the largest one that fits, centred
// on a transparent square. Null when none fits.
QImage PixelArtIcon(const std::vector<QImage>& pictures, int size);

}  // namespace platform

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

// An icon of the picture that each screen scale gets as a copy of its own, made without
// smoothing: at a whole scale each pixel becomes a square of whole pixels, at a fractional one
// (1.25, 1.5, 1.75) each screen pixel takes the picture's nearest pixel, so no colour is added.
// A disabled button greys the copy its screen uses.
QIcon WholePixelIcon(const QImage& picture);

// The picture for an icon of size × size pixels: the largest of the square pictures whose side
// divides the size, scaled by whole pixels; where none does, the largest one that fits, centred
// on a transparent square. Null when none fits.
QImage PixelArtIcon(const std::vector<QImage>& pictures, int size);

}  // namespace platform

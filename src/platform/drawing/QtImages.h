#pragma once

#include <QColor>
#include <QImage>

#include "platform/drawing/Bitmap.h"

// The one conversion between the layer's bitmaps and colours and Qt's images and colours.
namespace platform {

// A QImage that reads the bitmap's pixels in place, without copying: valid while the bitmap
// lives and keeps its size.
QImage ImageOver(const Bitmap& bitmap);

// A copy of the part of the bitmap that owns its pixels; where the part reaches past the
// bitmap, the copy is white.
QImage ImageCopy(const Bitmap& bitmap, const Rect& part);

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

}  // namespace platform

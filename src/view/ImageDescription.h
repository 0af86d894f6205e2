#pragma once

#include <optional>
#include <string>

#include "model/StackItem.h"
#include "platform/drawing/Geometry.h"

// How far the drawing of the image has come.
enum class DrawingState { UnderWay, Done, Stopped };

// What a screen reader says of the image: the region it shows, its size in pixels, and its
// drawing, with the columns drawn when Esc stopped it, and the square selected, if any.
std::string ImageDescription(const CStackItem& region, int side, DrawingState state,
                             int columnsDrawn = 0,
                             const std::optional<platform::Rect>& selection = std::nullopt);

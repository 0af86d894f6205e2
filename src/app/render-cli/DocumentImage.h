#pragma once

#include <memory>
#include <string>

#include "platform/drawing/Bitmap.h"

class CTessaronDoc;
class ColumnEngine;

// The document's current region rendered whole at its resolution, with no screen and no Esc,
// at the iteration limit given or, for 0, the document's.
std::unique_ptr<platform::Bitmap> RenderDocumentImage(const CTessaronDoc& document,
                                                      ColumnEngine& engine, int iterations = 0);

// Renders the document's image and writes it to path in the format of its extension, as
// tessaron-render does; a PNG is compressed at that zlib level on the engine's threads.
// Returns the message to show on failure, or an empty string.
std::string ExportDocumentImage(const CTessaronDoc& document, ColumnEngine& engine,
                                const std::string& path, int pngCompression = -1,
                                int iterations = 0);

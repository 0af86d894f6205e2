#include "DocumentImage.h"

#include <functional>

#include "model/TessaronDoc.h"
#include "platform/export/ImageExport.h"
#include "platform/keys/EscapeKeySource.h"
#include "render/ColumnEngine.h"
#include "render/Renderer.h"

namespace {

// The screen a render copies its columns to. Nothing here shows them, so no copy is made and
// the renderer writes its image once, at the end.
class NoScreen final : public platform::DrawSurface {
public:
    bool IsPrinting() const override { return false; }
    platform::Size PrintableSize() const override { return {}; }
    bool IsFrameDue() const override { return false; }
    void FillSolidRect(const platform::Rect&, platform::Colour) override {}
    void BitBlt(const platform::Rect&, const platform::Bitmap&, platform::Point) override {}
    void StretchBlt(const platform::Rect&, const platform::Bitmap&,
                    const platform::Rect&) override {}
    void DrawFocusRect(const platform::Rect&) override {}
};

}  // namespace

std::unique_ptr<platform::Bitmap> RenderDocumentImage(const CTessaronDoc& document,
                                                      ColumnEngine& engine, int iterations) {
    CStackItem region;
    document.GetCurrentRegion(region);
    const int size = document.GetResolution();
    NoScreen screen;
    platform::NoEscapeKeySource keys;
    // Starts out null; DrawMandelbrot puts the finished image here.
    std::unique_ptr<platform::Bitmap> image;
    const std::int32_t limit = iterations != 0 ? iterations : document.GetIterationLimit();
    // The resolution is one number used for both sides, so the image is square.
    DrawMandelbrot(region, limit, platform::Size{size, size}, image, screen,
                   RenderServices{keys, engine});
    return image;
}

std::string ExportDocumentImage(const CTessaronDoc& document, ColumnEngine& engine,
                                const std::string& path, int pngCompression, int iterations) {
    // The format is settled before the render, so an unknown extension is reported without
    // computing an image first.
    const std::string format = ImageFormatFor(path);
    if (format.empty()) {
        return UnknownFormatMessage(path);
    }
    // The PNG's deflate runs on the engine's threads.
    return WriteImage(
        *RenderDocumentImage(document, engine, iterations), path, format, pngCompression,
        [&engine](const std::function<void()>& eachHelper, const std::function<void()>& onCaller) {
            // The engine is captured by reference, and the render is already complete here, since
            // the image is an argument of WriteImage.
            engine.Share(eachHelper, onCaller);
        });
}

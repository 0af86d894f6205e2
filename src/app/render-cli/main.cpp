// tessaron-render DOCUMENT OUTPUT [--iterations N] [--threads N] [--png-compression LEVEL]: the
// current region of a document as an image file, with no window and no display. --help and
// --version tell about it.
#include <exception>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "app/AppStrings.h"
#include "model/TessaronDoc.h"
#include "platform/dialogs/StderrPrompts.h"
#include "platform/document/DocumentFiles.h"
#include "platform/export/ImageExport.h"
#include "platform/process/StandardOutput.h"
#include "platform/settings/SettingsProfile.h"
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

// The renderer's own image of the current region, at the given limit or else the document's.
std::unique_ptr<platform::Bitmap> RenderCurrentRegion(const CTessaronDoc& document, int iterations,
                                                      ColumnEngine& engine) {
    CStackItem region;
    document.GetCurrentRegion(region);
    const int size = document.GetResolution();
    NoScreen screen;
    platform::NoEscapeKeySource keys;
    std::unique_ptr<platform::Bitmap> image;
    const std::int32_t limit = iterations != 0 ? iterations : document.GetIterationLimit();
    DrawMandelbrot(region, limit, platform::Size{size, size}, image, screen,
                   RenderServices{keys, engine});
    return image;
}

int Run(const RenderRequest& request) {
    platform::StderrPrompts prompts(appstrings::kRenderProgram);
    const std::string format = ImageFormatFor(request.output);
    if (format.empty()) {
        prompts.ShowError("Cannot tell the image format of " + request.output +
                          ": use the extension .png, .ppm or .bmp.");
        return 1;
    }
    // The document reads the resolution setting as the program would; nothing is written back.
    platform::SettingsProfile settings(QString::fromUtf8(appstrings::kCompany),
                                       QString::fromUtf8(appstrings::kAppTitle));
    if (!settings.NotUsedReason().empty()) {
        prompts.ShowError(settings.NotUsedReason());
    }
    platform::ReadOnlyProfile profile(settings);
    CTessaronDoc document(profile);
    platform::DocumentFiles files(document, prompts);
    if (!files.OnOpenDocument(request.document)) {
        return 1;
    }
    ColumnEngine engine(request.threads);
    // The PNG's deflate runs on the engine's threads.
    const std::string failure = WriteImage(
        *RenderCurrentRegion(document, request.iterations, engine), request.output, format,
        request.pngCompression,
        [&engine](const std::function<void()>& eachHelper, const std::function<void()>& onCaller) {
            engine.Share(eachHelper, onCaller);
        });
    if (!failure.empty()) {
        prompts.ShowError(failure);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (parsed.showHelp) {
        std::cout << kUsage;
        return platform::StandardOutputStatus(appstrings::kRenderProgram);
    }
    if (parsed.showVersion) {
        std::cout << appstrings::kRenderProgram << ' ' << appstrings::kVersion << '\n';
        return platform::StandardOutputStatus(appstrings::kRenderProgram);
    }
    if (!parsed.request) {
        std::cerr << appstrings::kRenderProgram << ": " << parsed.error << '\n' << kHelpHint;
        return 2;
    }
    try {
        return Run(*parsed.request);
    } catch (const std::exception& error) {
        // Out of memory or threads: say so rather than abort.
        std::cerr << appstrings::kRenderProgram << ": " << error.what() << '\n';
        return 1;
    }
}

// tessaron-render DOCUMENT OUTPUT [--iterations N] [--threads N] [--png-compression LEVEL]: the
// current region of a document as an image file, with no window and no display. --help and
// --version tell about it.
#include <exception>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "DocumentImage.h"
#include "app/AppStrings.h"
#include "model/TessaronDoc.h"
#include "platform/dialogs/StderrPrompts.h"
#include "platform/document/DocumentFiles.h"
#include "platform/export/ImageExport.h"
#include "platform/process/StandardOutput.h"
#include "platform/settings/SettingsProfile.h"
#include "render/ColumnEngine.h"

namespace {

int Run(const RenderRequest& request) {
    platform::StderrPrompts prompts(appstrings::kRenderProgram);
    if (ImageFormatFor(request.output).empty()) {
        prompts.ShowError(UnknownFormatMessage(request.output));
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
    const std::string failure = ExportDocumentImage(document, engine, request.output,
                                                    request.pngCompression, request.iterations);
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

#pragma once

// What the benchmarks that run a program share: a 2000 x 2000 document of the whole set in a
// folder of their own, and the image the program makes of it.
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "OutputBench.h"
#include "model/TessaronDoc.h"
#include "platform/document/DocumentFiles.h"
#include "platform/keys/EscapeKeySource.h"
#include "platform/settings/Profile.h"
#include "render/Renderer.h"

namespace outputbench {

// A failure to save the document ends the benchmark.
class NoPrompts : public platform::UserPrompts {
public:
    Answer ShowMessage(const std::string& text, Icon, Buttons) override {
        throw std::runtime_error(text);
    }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
};

// A document of the whole set at 2000 x 2000 in a folder of its own.
class Workspace {
public:
    Workspace() {
        platform::MemoryProfile profile;
        CTessaronDoc document(profile);
        document.SetResolution(kSide);
        NoPrompts prompts;
        platform::DocumentFiles(document, prompts).OnSaveDocument(Document());
    }
    std::string Document() const { return File("whole-set.tsn"); }
    std::string File(const char* name) const { return m_dir.filePath(name).toStdString(); }

private:
    QTemporaryDir m_dir;
};

// The program's image of the document, rendered once.
inline platform::Bitmap WholeSetImage() {
    platform::NoEscapeKeySource keys;
    ColumnEngine engine;
    std::unique_ptr<platform::Bitmap> image;
    platform::Bitmap screen(1, 1);
    platform::BitmapSurface surface(screen);
    DrawMandelbrot(CStackItem{}, kDefaultIterationLimit, platform::Size{kSide, kSide}, image,
                   surface, RenderServices{keys, engine});
    return *image;
}

}  // namespace outputbench

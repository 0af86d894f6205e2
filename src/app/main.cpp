#include <memory>
#include <system_error>

#include "app/MainFrame.h"
#include "app/TessaronApp.h"
#include "platform/qt/CreateEscapeKeySource.h"
#include "platform/qt/QtUserPrompts.h"
#include "platform/settings/SettingsProfile.h"
#include "render/ColumnEngine.h"
#include "view/DialogSettingsPrompt.h"

namespace {

// One thread per core, or the user-interface thread alone when no other thread can start.
std::unique_ptr<ColumnEngine> MakeEngine() {
    try {
        return std::make_unique<ColumnEngine>();
    } catch (const std::system_error&) {
        return std::make_unique<ColumnEngine>(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CTessaronApp app(argc, argv);

    platform::SettingsProfile profile;
    DialogSettingsPrompt settingsPrompt;
    CTessaronDoc document(profile);
    document.SetSettingsPrompt(&settingsPrompt);
    std::unique_ptr<platform::QtEscapeKeySource> keys = platform::CreateEscapeKeySource();
    const std::unique_ptr<ColumnEngine> engine = MakeEngine();
    platform::SystemPrinters printers;
    platform::QtUserPrompts prompts;
    CMainFrame frame(document,
                     FrameServices{*keys, *engine, printers, prompts, platform::AskOpenPath});
    keys->SetMainWindow(&frame);
    prompts.SetParent(&frame);
    settingsPrompt.SetMainWindow(&frame);
    app.SetPrompts(&prompts);
    document.SendInitialUpdate();
    frame.show();
    const int result = CTessaronApp::exec();
    app.SetPrompts(nullptr);
    return result;
}

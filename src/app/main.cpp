#include <memory>

#include "app/MainFrame.h"
#include "app/TessaronApp.h"
#include "platform/qt/CreateEscapeKeySource.h"
#include "platform/qt/QtUserPrompts.h"
#include "platform/qt/SettingsProfile.h"
#include "render/ColumnEngine.h"

int main(int argc, char** argv) {
    CTessaronApp app(argc, argv);

    platform::SettingsProfile profile;
    CTessaronDoc document(profile);
    std::unique_ptr<platform::QtEscapeKeySource> keys = platform::CreateEscapeKeySource();
    ColumnEngine engine;
    platform::SystemPrinters printers;
    platform::QtUserPrompts prompts;
    CMainFrame frame(document,
                     FrameServices{*keys, engine, printers, prompts, platform::AskOpenPath});
    keys->SetMainWindow(&frame);
    prompts.SetParent(&frame);
    app.SetPrompts(prompts);
    document.SendInitialUpdate();
    frame.show();
    return CTessaronApp::exec();
}

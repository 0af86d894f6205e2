#pragma once

#include <span>
#include <vector>

#include "platform/commands/CommandRouter.h"

class CMainFrame;

// The application's commands, the last stop of the route: New, Open, Export Image, Print Setup
// and About.
class CAppCommands final : public platform::CommandTarget {
public:
    // Shows its dialogs over the frame and works with the frame's services.
    explicit CAppCommands(CMainFrame& frame);

    void OnFileNew();
    void OnFileOpen();
    void OnFileExportImage();
    void OnFilePrintSetup();
    void OnAppAbout();
    std::span<const platform::CommandHandler> CommandHandlers() const override;

private:
    CMainFrame& m_frame;
    std::vector<platform::CommandHandler> m_commands;
};

#pragma once

#include "model/SettingsPrompt.h"

class QWidget;

// Runs the Settings dialog modally, centred over the main window.
class DialogSettingsPrompt final : public SettingsPrompt {
public:
    explicit DialogSettingsPrompt(QWidget* mainWindow = nullptr) : m_pMainWindow(mainWindow) {}
    void SetMainWindow(QWidget* mainWindow) { m_pMainWindow = mainWindow; }

    bool AskResolution(std::int32_t& resolution) override;

private:
    QWidget* m_pMainWindow;
};

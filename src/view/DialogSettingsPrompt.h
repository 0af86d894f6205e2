#pragma once

#include "model/IterationsPrompt.h"
#include "model/SettingsPrompt.h"

class QWidget;

// Runs the Settings and Iterations dialogs modally, centred over the main window.
class DialogSettingsPrompt final : public SettingsPrompt, public IterationsPrompt {
public:
    explicit DialogSettingsPrompt(QWidget* mainWindow = nullptr) : m_pMainWindow(mainWindow) {}
    void SetMainWindow(QWidget* mainWindow) { m_pMainWindow = mainWindow; }

    bool AskResolution(std::int32_t& resolution) override;
    bool AskIterations(IterationChoice& choice, double side) override;

private:
    QWidget* m_pMainWindow;
};

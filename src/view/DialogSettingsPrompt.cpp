/*
 * Each question wraps the caller's variable in a dialog and blocks in exec() until it closes; true
 * means it was accepted.
 */
#include "DialogSettingsPrompt.h"

#include "IterationsDialog.h"
#include "SettingsDialog.h"

bool DialogSettingsPrompt::AskResolution(std::int32_t& resolution) {
    CSettingsDialog dialog(&resolution, m_pMainWindow);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogSettingsPrompt::AskIterations(IterationChoice& choice, double side) {
    CIterationsDialog dialog(&choice, side, m_pMainWindow);
    return dialog.exec() == QDialog::Accepted;
}

/*
 * Asks for the resolution in a modal CSettingsDialog; true means OK closed it.
 */
#include "DialogSettingsPrompt.h"

#include "SettingsDialog.h"

bool DialogSettingsPrompt::AskResolution(std::int32_t& resolution) {
    CSettingsDialog dialog(&resolution, m_pMainWindow);
    return dialog.exec() == QDialog::Accepted;
}

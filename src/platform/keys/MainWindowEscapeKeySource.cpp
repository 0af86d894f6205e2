/*
 * Holds the window through a QPointer, so a window destroyed elsewhere turns into null and counts
 * as not in front.
 */
#include "platform/keys/MainWindowEscapeKeySource.h"

namespace platform {

MainWindowEscapeKeySource::MainWindowEscapeKeySource(QWidget* mainWindow)
    : m_mainWindow(mainWindow) {}

void MainWindowEscapeKeySource::SetMainWindow(QWidget* mainWindow) {
    m_mainWindow = mainWindow;
}

bool MainWindowEscapeKeySource::IsMainWindowForeground() const {
    return m_mainWindow != nullptr && m_mainWindow->isActiveWindow();
}

}  // namespace platform

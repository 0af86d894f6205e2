#include "platform/keys/QtEscapeKeySource.h"

namespace platform {

QtEscapeKeySource::QtEscapeKeySource(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

void QtEscapeKeySource::SetMainWindow(QWidget* mainWindow) {
    m_mainWindow = mainWindow;
}

KeyReport QtEscapeKeySource::QueryEscapeKey() {
    return {false, m_latch.Take()};
}

bool QtEscapeKeySource::IsMainWindowForeground() const {
    return m_mainWindow != nullptr && m_mainWindow->isActiveWindow();
}

}  // namespace platform

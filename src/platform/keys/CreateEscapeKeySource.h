#pragma once

#include <memory>

#include "platform/keys/MainWindowEscapeKeySource.h"

namespace platform {

// The Esc key source for the platform Qt runs on: the X server's own answers on X11, else what
// Qt delivers. The application must exist.
std::unique_ptr<MainWindowEscapeKeySource> CreateEscapeKeySource(QWidget* mainWindow = nullptr);

}  // namespace platform

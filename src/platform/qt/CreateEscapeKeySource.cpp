#include "platform/qt/CreateEscapeKeySource.h"

#include <QGuiApplication>

#include "platform/qt/X11EscapeKeySource.h"

namespace platform {

std::unique_ptr<QtEscapeKeySource> CreateEscapeKeySource(QWidget* mainWindow) {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t* connection = x11->connection()) {
            return std::make_unique<X11EscapeKeySource>(connection, mainWindow);
        }
    }
    return std::make_unique<QtEscapeKeySource>(mainWindow);
}

}  // namespace platform

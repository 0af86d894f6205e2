#include "platform/qt/CreateEscapeKeySource.h"

#include <QGuiApplication>

#include "platform/qt/X11EscapeKeySource.h"

// Last: its macros (None, Bool, KeyPress...) would break Qt's headers.
#include <X11/Xlib.h>

namespace platform {

std::unique_ptr<QtEscapeKeySource> CreateEscapeKeySource(QWidget* mainWindow) {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        // The key's events come on a connection of their own, to the display Qt uses.
        Display* display = x11->display();
        auto events = X11EscapeKeyEvents::Open(display ? XDisplayString(display) : nullptr);
        if (connection != nullptr && events) {
            return std::make_unique<X11EscapeKeySource>(connection, std::move(events), mainWindow);
        }
    }
    return std::make_unique<QtEscapeKeySource>(mainWindow);
}

}  // namespace platform

#include "platform/keys/CreateEscapeKeySource.h"

#include <QGuiApplication>

#include "platform/keys/QtEscapeKeySource.h"
#include "platform/keys/X11EscapeKeySource.h"

// Last: its macros (None, Bool, KeyPress...) would break Qt's headers.
#include <X11/Xlib.h>

namespace platform {

std::unique_ptr<MainWindowEscapeKeySource> CreateEscapeKeySource(QWidget* mainWindow) {
    // The offscreen platform answers for X11 too, but with no connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        // The key's events come on a connection of their own, to the display Qt uses.
        Display* display = x11->display();
        if (auto events = X11EscapeKeyEvents::Open(display ? XDisplayString(display) : nullptr)) {
            return std::make_unique<X11EscapeKeySource>(connection, std::move(events), mainWindow);
        }
    }
    return std::make_unique<QtEscapeKeySource>(mainWindow);
}

}  // namespace platform

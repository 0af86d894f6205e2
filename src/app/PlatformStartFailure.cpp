/*
 * Swaps in a Qt message handler for the lifetime of one object, and puts the former one back
 * afterwards.
 */
#include "app/PlatformStartFailure.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "app/AppStrings.h"

namespace {

// Qt's message handler takes no context of its own, so the handler it replaced is kept here.
QtMessageHandler g_previousHandler = nullptr;

void EndWithoutAbort(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Only a fatal message ends the program.
    if (type != QtFatalMsg) {
        if (g_previousHandler != nullptr) {
            g_previousHandler(type, context, text);
        }
        return;
    }
    std::fprintf(stderr,
                 "%s: no display could be opened: set DISPLAY or WAYLAND_DISPLAY to a running "
                 "desktop (/p, /pt and /Unregister need none).\n",
                 appstrings::kProgram);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the fflush
    // before it.
    std::_Exit(1);
}

}  // namespace

// There is one slot for the former handler, so lifetimes must not overlap.
PlatformStartFailure::PlatformStartFailure() {
    g_previousHandler = qInstallMessageHandler(EndWithoutAbort);
}

PlatformStartFailure::~PlatformStartFailure() {
    qInstallMessageHandler(g_previousHandler);
}

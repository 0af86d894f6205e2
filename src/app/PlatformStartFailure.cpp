#include "app/PlatformStartFailure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AppStrings.h"

namespace {

// One of Qt's messages while the platform starts, kept until it is known whether it started.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Qt's message handler takes no context of its own, so what it needs is kept here.
QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_held;

// Our line first, then Qt's own lines on what it tried, without its advice to reinstall.
void EndWithoutAbort(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, QByteArray(context.category), text});
        return;
    }
    std::fprintf(stderr,
                 "%s: no display could be opened: set DISPLAY or WAYLAND_DISPLAY to a running "
                 "desktop (/p, /pt and /Unregister need none).\n",
                 appstrings::kProgram);
    for (const HeldMessage& message : g_held) {
        const QByteArray line = message.text.toLocal8Bit();
        std::fprintf(stderr, "%s: %s\n", message.category.constData(), line.constData());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

// There is one slot for the former handler, so lifetimes must not overlap.
PlatformStartFailure::PlatformStartFailure() {
    g_previousHandler = qInstallMessageHandler(EndWithoutAbort);
}

PlatformStartFailure::~PlatformStartFailure() {
    qInstallMessageHandler(g_previousHandler);
    // Through whichever handler is in place again, Qt's default one included.
    for (const HeldMessage& message : g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    g_held.clear();
}

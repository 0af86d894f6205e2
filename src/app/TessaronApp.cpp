/*
 * Sets the application's identity and routes event delivery through a guard that turns standard
 * exceptions into error messages. The guard works only between SetPrompts with a non-null pointer
 * and its reset to null; outside that, exceptions leave notify unchanged.
 */
#include "TessaronApp.h"

#include "app/AppStrings.h"

#include <exception>
#include <new>

bool DeliverReportingFailures(const std::function<bool()>& deliver,
                              platform::UserPrompts& prompts) {
    try {
        return deliver();
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it and show
        // the general text.
        prompts.ShowError(platform::kOutOfMemoryMessage);
    } catch (const std::exception& error) {
        prompts.ShowError(std::string("An unexpected error occurred: ") + error.what());
    }
    // After a reported failure the event counts as not handled.
    return false;
}

CTessaronApp::CTessaronApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(QString::fromUtf8(appstrings::kCompany));
    setApplicationName(QString::fromUtf8(appstrings::kAppTitle));
    setApplicationVersion(QString::fromUtf8(appstrings::kVersion));
    // The Wayland app id; docks match the window to its desktop entry by it.
    setDesktopFileName(QString::fromUtf8(appstrings::kAppId));
}

bool CTessaronApp::notify(QObject* receiver, QEvent* event) {
    if (m_pPrompts == nullptr) {
        return QApplication::notify(receiver, event);
    }
    return DeliverReportingFailures([&] { return QApplication::notify(receiver, event); },
                                    *m_pPrompts);
}

#pragma once

#include <QApplication>
#include <functional>

#include "platform/dialogs/UserPrompts.h"

// Runs deliver; a failure that escapes it is shown to the user instead of ending the program.
bool DeliverReportingFailures(const std::function<bool()>& deliver, platform::UserPrompts& prompts);

// The application object. An exception that leaves an event handler, such as running out of
// memory for a large image, is reported and the program goes on.
class CTessaronApp final : public QApplication {
public:
    CTessaronApp(int& argc, char** argv);

    // Where failures are shown; null while there is no window to show them over.
    void SetPrompts(platform::UserPrompts* prompts) { m_pPrompts = prompts; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::UserPrompts* m_pPrompts = nullptr;
};

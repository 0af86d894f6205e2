#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/keys/EscapeKeySource.h"
#include "platform/keys/EscapePressLatch.h"

namespace platform {

// The Esc key as any Qt platform reports it: presses from the key events Qt has delivered, and
// the main window in front while Qt sees it active. Whether the key is down now is not known.
class QtEscapeKeySource : public EscapeKeySource {
public:
    explicit QtEscapeKeySource(QWidget* mainWindow = nullptr);
    virtual ~QtEscapeKeySource() = default;
    QtEscapeKeySource(const QtEscapeKeySource&) = delete;
    QtEscapeKeySource& operator=(const QtEscapeKeySource&) = delete;

    void SetMainWindow(QWidget* mainWindow);

    KeyReport QueryEscapeKey() override;
    bool IsMainWindowForeground() const override;

protected:
    QWidget* MainWindow() const { return m_mainWindow.data(); }
    EscapePressLatch& Latch() { return m_latch; }

private:
    EscapePressLatch m_latch;
    QPointer<QWidget> m_mainWindow;
};

}  // namespace platform

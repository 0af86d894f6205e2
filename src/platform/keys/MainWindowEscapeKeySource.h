#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/keys/EscapeKeySource.h"

namespace platform {

// An Esc key source of a program with a main window: it holds the window, set once it exists,
// and judges it in front while Qt sees it active. How the key is read is left to the platform.
class MainWindowEscapeKeySource : public EscapeKeySource {
public:
    explicit MainWindowEscapeKeySource(QWidget* mainWindow = nullptr);
    virtual ~MainWindowEscapeKeySource() = default;
    MainWindowEscapeKeySource(const MainWindowEscapeKeySource&) = delete;
    MainWindowEscapeKeySource& operator=(const MainWindowEscapeKeySource&) = delete;

    void SetMainWindow(QWidget* mainWindow);

    bool IsMainWindowForeground() const override;

protected:
    QWidget* MainWindow() const { return m_mainWindow.data(); }

private:
    QPointer<QWidget> m_mainWindow;
};

}  // namespace platform

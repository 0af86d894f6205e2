#pragma once

#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <optional>

#include "Tools.h"

namespace e2e {

// Real input and window queries on one X display, through xdotool. There is no window
// manager: a window gets the keyboard only when it is given it (Focus).
class Desktop {
public:
    explicit Desktop(QProcessEnvironment environment) : m_environment(std::move(environment)) {}

    // The visible window of the process (of any process for 0) whose whole title matches the
    // regular expression.
    std::optional<QString> FindWindow(qint64 pid, const QString& title) const;
    // Waits for that window; empty when it did not come.
    QString WaitForWindow(qint64 pid, const QString& title) const;
    QString Title(const QString& window) const;
    // The class part of the window's WM_CLASS, by which docks match it to its desktop entry.
    QString WindowClass(const QString& window) const;
    QRect Geometry(const QString& window) const;
    void Focus(const QString& window) const;
    // Moves and sizes the window as a person does with the window manager's frame.
    void Place(const QString& window, const QRect& geometry) const;

    // Keys by xdotool's names, such as "ctrl+s" or "F2".
    void Key(const QString& keys) const;
    void KeyDown(const QString& key) const;
    void KeyUp(const QString& key) const;
    void Type(const QString& text) const;
    void MoveTo(QPoint point) const;
    void Press() const;
    void Release() const;
    // A click of the button: 4 turns the wheel a notch up (away from the user), 5 down.
    void Click(int button) const;

private:
    ToolResult Run(const QStringList& arguments) const;

    QProcessEnvironment m_environment;
};

}  // namespace e2e

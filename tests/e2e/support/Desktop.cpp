/*
 * Turns each window query and each input into one run of xdotool, or xprop for the window class,
 * in the environment given at construction. A query parses what the tool prints, while an input
 * drops the result, so a failed run shows only in what the caller looks at next. Keys go to
 * whichever window has the focus, so Focus comes before Key and Type, and a button or key pressed
 * stays down until its release is sent.
 */
#include "Desktop.h"

#include <QRegularExpression>

namespace e2e {

ToolResult Desktop::Run(const QStringList& arguments) const {
    return RunTool(QStringLiteral("xdotool"), arguments, m_environment);
}

std::optional<QString> Desktop::FindWindow(qint64 pid, const QString& title) const {
    // Without --all xdotool accepts a window that meets any one condition, so another process's
    // window with the same title would match.
    QStringList search{QStringLiteral("search"), QStringLiteral("--all"),
                       QStringLiteral("--onlyvisible")};
    if (pid != 0) {
        search << QStringLiteral("--pid") << QString::number(pid);
    }
    // xdotool matches anywhere in a name. The anchors keep "Open" from finding "Open Recent"; a
    // title with regular expression signs must come escaped.
    search << QStringLiteral("--name") << QLatin1Char('^') + title + QLatin1Char('$');
    const ToolResult found = Run(search);
    // xdotool prints one window id a line; when several match, the first is taken.
    const QString first = QString::fromUtf8(found.out).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!found.Ok() || first.isEmpty()) {
        return std::nullopt;
    }
    return first;
}

QString Desktop::WaitForWindow(qint64 pid, const QString& title) const {
    QString window;
    Eventually([&] {
        window = FindWindow(pid, title).value_or(QString());
        return !window.isEmpty();
    });
    return window;
}

QString Desktop::Title(const QString& window) const {
    return QString::fromUtf8(Run({QStringLiteral("getwindowname"), window}).out).trimmed();
}

QString Desktop::WindowClass(const QString& window) const {
    const ToolResult shown =
        RunTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")}, m_environment);
    // WM_CLASS(STRING) = "instance", "class"
    const QRegularExpression names(QStringLiteral("= \"[^\"]*\", \"([^\"]*)\""));
    // For = "viewer", "Viewer" this gives Viewer, the second quoted part. A window without the
    // property gives an empty string.
    return names.match(QString::fromUtf8(shown.out)).captured(1);
}

QRect Desktop::Geometry(const QString& window) const {
    const QString shell = QString::fromUtf8(
        Run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).out);
    auto value = [&](const QString& name) {
        // The output has a line such as WIDTH=640 for each value. Multiline mode lets the anchors
        // match at each line, and a line not found reads as 0.
        const QRegularExpression line(QStringLiteral("^%1=(\\d+)$").arg(name),
                                      QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return QRect(value(QStringLiteral("X")), value(QStringLiteral("Y")),
                 value(QStringLiteral("WIDTH")), value(QStringLiteral("HEIGHT")));
}

void Desktop::Place(const QString& window, const QRect& geometry) const {
    // Neither command waits for the window to follow, so a caller that needs the new geometry has
    // to poll for it.
    Run({QStringLiteral("windowmove"), window, QString::number(geometry.x()),
         QString::number(geometry.y())});
    Run({QStringLiteral("windowsize"), window, QString::number(geometry.width()),
         QString::number(geometry.height())});
}

void Desktop::Focus(const QString& window) const {
    // With --sync xdotool returns once the window has the focus, so keys sent next reach it.
    Run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void Desktop::Key(const QString& keys) const {
    Run({QStringLiteral("key"), keys});
}

void Desktop::KeyDown(const QString& key) const {
    Run({QStringLiteral("keydown"), key});
}

void Desktop::KeyUp(const QString& key) const {
    Run({QStringLiteral("keyup"), key});
}

void Desktop::Click(int button) const {
    Run({QStringLiteral("click"), QString::number(button)});
}

void Desktop::Type(const QString& text) const {
    // The delay is in milliseconds between keystrokes.
    Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
}

void Desktop::MoveTo(QPoint point) const {
    Run({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void Desktop::Press() const {
    Run({QStringLiteral("mousedown"), QStringLiteral("1")});
}

void Desktop::Release() const {
    Run({QStringLiteral("mouseup"), QStringLiteral("1")});
}

}  // namespace e2e

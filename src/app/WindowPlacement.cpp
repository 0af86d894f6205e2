#include "WindowPlacement.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <string>

#include "platform/settings/Profile.h"

namespace {

constexpr const char* kWindowSection = "Window";
constexpr const char* kBarsEntry = "Bars";
constexpr const char* kMaximizedEntry = "Maximized";
constexpr const char* kEdges[] = {"Left", "Top", "Width", "Height"};
constexpr int kNone = -1;
// How much of a window's top must lie on a screen for it to be taken by the mouse there.
constexpr QSize kReachable(64, 24);

std::optional<QRect> ReadGeometry(platform::Profile& profile) {
    int values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = profile.GetProfileInt(kWindowSection, kEdges[i], kNone);
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

bool IsReachable(const QRect& geometry) {
    const QRect top(geometry.topLeft(), QSize(geometry.width(), kReachable.height()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = top.intersected(screen->availableGeometry());
        if (common.width() >= std::min(kReachable.width(), geometry.width()) &&
            common.height() >= std::min(kReachable.height(), geometry.height())) {
            return true;
        }
    }
    return false;
}

// A window off every screen comes back at the top-left of the primary one, no larger than it.
QRect OnAScreen(const QRect& geometry) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (IsReachable(geometry) || primary == nullptr) {
        return geometry;
    }
    const QRect available = primary->availableGeometry();
    return QRect(available.topLeft(), geometry.size().boundedTo(available.size()));
}

}  // namespace

bool RestoreWindowPlacement(QMainWindow& window, platform::Profile& profile) {
    const std::optional<QRect> geometry = ReadGeometry(profile);
    if (!geometry) {
        return false;
    }
    window.setGeometry(OnAScreen(*geometry));
    if (profile.GetProfileInt(kWindowSection, kMaximizedEntry, 0) != 0) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    window.restoreState(QByteArray::fromBase64(
        QByteArray::fromStdString(profile.GetProfileString(kWindowSection, kBarsEntry, ""))));
    return true;
}

// A maximised window keeps the place it comes back to when it is restored.
void SaveWindowPlacement(const QMainWindow& window, platform::Profile& profile) {
    const QRect geometry =
        window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
    const int values[] = {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
    for (int i = 0; i < 4; ++i) {
        profile.WriteProfileInt(kWindowSection, kEdges[i], values[i]);
    }
    profile.WriteProfileInt(kWindowSection, kMaximizedEntry, window.isMaximized() ? 1 : 0);
    profile.WriteProfileString(kWindowSection, kBarsEntry,
                               window.saveState().toBase64().toStdString());
}

void GrowToShow(QMainWindow& window, const QAbstractScrollArea& view, QSize image) {
    if (window.isMaximized() || window.isFullScreen()) {
        return;
    }
    // What the window holds besides the image, when the image needs no scroll bars.
    const QSize chrome = window.size() - view.maximumViewportSize();
    const QSize wanted = window.size().expandedTo(chrome + image);
    const QScreen* screen = window.screen();
    if (screen == nullptr || wanted == window.size()) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize size = wanted.boundedTo(available.size() - frame).expandedTo(window.size());
    window.resize(size);
    // Moved back only as far as the larger window needs to stay on the screen.
    const QRect placed = window.frameGeometry();
    const int x =
        std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width()));
    const int y =
        std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height()));
    if (x != placed.left() || y != placed.top()) {
        window.move(x, y);
    }
}

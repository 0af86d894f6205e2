#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

#include "platform/keys/LockKeySource.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

inline constexpr const char* kIdleMessage = "For Help, press F1";
inline constexpr const char* kHelpModeMessage = "Select an object on which to get Help";
inline constexpr const char* kPastPrecisionPane = "Past the precision of the calculation";

// The window's status bar: the message pane, then CAP and NUM while those locks are on. The
// message pane shows the prompt of the highlighted menu item (nothing for an item without one,
// for a separator or for a menu's title), or of the tool-bar button under the pointer, the
// help-mode text in help mode, and otherwise the idle text. While the picture is beyond the
// precision of doubles, a pane before CAP says so.
class FrameStatusBar final : public QObject {
    Q_OBJECT

public:
    // How often the lock keys are read: they may change while another window has the focus.
    static constexpr int kLockKeyIntervalMs = 200;

    FrameStatusBar(QMainWindow& window, platform::LockKeySource& lockKeys);

    void WatchMenu(QMenu& menu);
    void WatchToolBar(QToolBar& bar);

    // Shows or hides the pane that says the picture is past the precision.
    void SetPastPrecision(bool past);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddLockPane(const QString& text);
    bool IsOwnWidget(const QObject* object) const;
    void ShowMenuPrompt(const QAction* action);
    void UpdateMessage();
    void UpdateLockPanes();

    QMainWindow& m_window;
    platform::LockKeySource& m_lockKeys;
    QLabel* m_pMessage;
    QLabel* m_pPrecision;
    QLabel* m_pCaps;
    QLabel* m_pNum;
    QTimer m_lockTimer;
    std::vector<const QMenu*> m_menus;
    const QToolBar* m_pToolBar = nullptr;
    int m_nOpenMenus = 0;
    QString m_menuPrompt;
    QString m_buttonPrompt;
    bool m_bHelpMode = false;
};

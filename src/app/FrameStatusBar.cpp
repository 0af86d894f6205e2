#include "FrameStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <algorithm>

namespace {

constexpr const char* kCaps = "CAP";
constexpr const char* kNum = "NUM";

}  // namespace

FrameStatusBar::FrameStatusBar(QMainWindow& window, platform::LockKeySource& lockKeys)
    : QObject(&window),
      m_window(window),
      m_lockKeys(lockKeys),
      m_pMessage(new QLabel(window.statusBar())),
      m_pPrecision(new QLabel(QString::fromLatin1(kPastPrecisionPane), window.statusBar())),
      m_pCaps(AddLockPane(QString::fromLatin1(kCaps))),
      m_pNum(AddLockPane(QString::fromLatin1(kNum))) {
    window.statusBar()->addWidget(m_pMessage, 1);
    m_pPrecision->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    window.statusBar()->insertPermanentWidget(1, m_pPrecision);  // after the message, before CAP
    m_pPrecision->hide();
    // Sees the window's status tips before Qt's own handling puts them over the panes, the
    // pointer in the menus and the help mode's start and end.
    qApp->installEventFilter(this);
    connect(&m_lockTimer, &QTimer::timeout, this, &FrameStatusBar::UpdateLockPanes);
    m_lockTimer.start(kLockKeyIntervalMs);
    UpdateMessage();
    UpdateLockPanes();
}

void FrameStatusBar::SetPastPrecision(bool past) {
    m_pPrecision->setVisible(past);
}

// A sunken pane as wide as its text, empty while its key is off.
QLabel* FrameStatusBar::AddLockPane(const QString& text) {
    auto* pane = new QLabel(m_window.statusBar());
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 12);
    m_window.statusBar()->addPermanentWidget(pane);
    return pane;
}

void FrameStatusBar::WatchMenu(QMenu& menu) {
    m_menus.push_back(&menu);
    connect(&menu, &QMenu::aboutToShow, this, [this] {
        ++m_nOpenMenus;
        ShowMenuPrompt(nullptr);
    });
    connect(&menu, &QMenu::aboutToHide, this, [this] {
        m_nOpenMenus = std::max(0, m_nOpenMenus - 1);
        UpdateMessage();
    });
    connect(&menu, &QMenu::hovered, this, &FrameStatusBar::ShowMenuPrompt);
}

// A floating bar is a window of its own, so its buttons' tips never reach the main window.
void FrameStatusBar::WatchToolBar(QToolBar& bar) {
    m_pToolBar = &bar;
}

bool FrameStatusBar::IsOwnWidget(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr &&
           (widget->window() == &m_window ||
            (m_pToolBar != nullptr && (widget == m_pToolBar || m_pToolBar->isAncestorOf(widget))));
}

bool FrameStatusBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip:
            if (IsOwnWidget(watched)) {
                // While a menu is open its highlighted item decides, not the tips Qt sends.
                if (m_nOpenMenus == 0) {
                    m_buttonPrompt = static_cast<QStatusTipEvent*>(event)->tip();
                    UpdateMessage();
                }
                return true;
            }
            break;
        case QEvent::MouseMove:
            // The pointer on a separator, on a disabled item or outside every item.
            if (std::find(m_menus.begin(), m_menus.end(), watched) != m_menus.end()) {
                const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
                ShowMenuPrompt(static_cast<QMenu*>(watched)->actionAt(point));
            }
            break;
        case QEvent::EnterWhatsThisMode:
        case QEvent::LeaveWhatsThisMode:
            // Qt tells every top-level window.
            if (watched == &m_window) {
                m_bHelpMode = event->type() == QEvent::EnterWhatsThisMode;
                UpdateMessage();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void FrameStatusBar::ShowMenuPrompt(const QAction* action) {
    m_menuPrompt = action != nullptr && !action->isSeparator() ? action->statusTip() : QString();
    UpdateMessage();
}

void FrameStatusBar::UpdateMessage() {
    QString text;
    if (m_bHelpMode) {
        text = QString::fromLatin1(kHelpModeMessage);
    } else if (m_nOpenMenus > 0) {
        text = m_menuPrompt;
    } else if (!m_buttonPrompt.isEmpty()) {
        text = m_buttonPrompt;
    } else {
        text = QString::fromLatin1(kIdleMessage);
    }
    m_pMessage->setText(text);
}

void FrameStatusBar::UpdateLockPanes() {
    const platform::LockKeyState state = m_lockKeys.QueryLockKeys();
    m_pCaps->setText(state.capsLock ? QString::fromLatin1(kCaps) : QString());
    m_pNum->setText(state.numLock ? QString::fromLatin1(kNum) : QString());
}

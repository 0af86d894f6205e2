#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Runs an action on the next modal window of type T as soon as it is shown, for a dialog or a
// message box that a click or a command runs with its own event loop. Polls until it appears.
template <class T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T&)> action) : m_action(std::move(action)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }

    bool Ran() const { return m_bRan; }

private:
    void Poll() {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        m_timer.stop();
        m_bRan = true;
        m_action(*window);
    }

    std::function<void(T&)> m_action;
    QTimer m_timer;
    bool m_bRan = false;
};

// What the next message box showed; it is answered with OK.
class NextMessage {
public:
    NextMessage()
        : m_modal([this](QMessageBox& box) {
              text = box.text();
              icon = box.icon();
              box.button(QMessageBox::Ok)->click();
          }) {}

    bool Shown() const { return m_modal.Ran(); }

    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    WhenModal<QMessageBox> m_modal;
};

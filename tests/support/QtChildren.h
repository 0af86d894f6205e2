#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <QToolButton>
#include <stdexcept>

// A window's parts reached as the user finds them, by their kind, their text or their label,
// so that the windows need no accessors of their own for the tests.

// The one child of type T; throws unless there is exactly one.
template <class T>
T& OnlyChild(const QObject& parent) {
    const QList<T*> children = parent.findChildren<T*>();
    if (children.size() != 1) {
        throw std::logic_error("not exactly one child of the type asked for");
    }
    return *children.front();
}

// The child of type T that shows the text, "&" marks included; throws when there is none.
template <class T>
T& ChildWithText(const QObject& parent, const QString& text) {
    for (T* child : parent.findChildren<T*>()) {
        if (child->text() == text) {
            return *child;
        }
    }
    throw std::logic_error("no child shows " + text.toStdString());
}

// The control of type T whose label shows the text; throws when there is none.
template <class T>
T& LabelledControl(const QObject& parent, const QString& labelText) {
    T* control = qobject_cast<T*>(ChildWithText<QLabel>(parent, labelText).buddy());
    if (control == nullptr) {
        throw std::logic_error(labelText.toStdString() + " labels no control of that type");
    }
    return *control;
}

// The arrow button pointing the given way.
inline QToolButton& ArrowButton(const QObject& parent, Qt::ArrowType arrow) {
    for (QToolButton* button : parent.findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow) {
            return *button;
        }
    }
    throw std::logic_error("no arrow button points that way");
}

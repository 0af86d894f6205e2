#pragma once

#include <QAction>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include "platform/printing/PreviewPanel.h"
#include "support/QtChildren.h"

// The print preview's pages and the buttons of its bar, found as the user finds them.
inline QPrintPreviewWidget& Pages(const platform::PreviewPanel& panel) {
    return OnlyChild<QPrintPreviewWidget>(panel);
}
inline QAction& PrintAction(const platform::PreviewPanel& panel) {
    return ChildWithText<QAction>(panel, QStringLiteral("&Print..."));
}
inline QAction& NextPageAction(const platform::PreviewPanel& panel) {
    return ChildWithText<QAction>(panel, QStringLiteral("&Next Page"));
}
inline QAction& PrevPageAction(const platform::PreviewPanel& panel) {
    return ChildWithText<QAction>(panel, QStringLiteral("Pre&v Page"));
}
inline QAction& CloseAction(const platform::PreviewPanel& panel) {
    return ChildWithText<QAction>(panel, QStringLiteral("&Close"));
}
// One Page or Two Page, whichever the bar offers now: its fourth button.
inline QAction& PageCountAction(const platform::PreviewPanel& panel) {
    return *OnlyChild<QToolBar>(panel).actions().at(3);
}

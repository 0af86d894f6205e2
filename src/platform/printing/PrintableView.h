#pragma once

#include "platform/printing/PrintInfo.h"

class QWidget;

namespace platform {

class DrawSurface;

// What printing asks of the view it prints.
class PrintableView {
public:
    // Sets up the job; returns false to print nothing (a cancelled dialog).
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    // Draws the page, as the view draws itself on the screen.
    virtual void OnPrint(DrawSurface& page) = 0;
    // The view loses or regains the frame to the preview.
    virtual void OnActivateView(bool activate) = 0;
    virtual QWidget* PrintParent() = 0;

protected:
    ~PrintableView() = default;
};

}  // namespace platform

#pragma once

class QWidget;

namespace platform {

// Shows a preview panel in place of the main window's content while a preview lasts.
class PreviewHost {
public:
    virtual void ShowPreview(QWidget& panel) = 0;
    virtual void EndPreview(QWidget& panel) = 0;

protected:
    ~PreviewHost() = default;
};

}  // namespace platform

#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

// Lets files be dragged onto a window from the file manager: the local files of a drop are
// handed on in drop order, in the file system's encoding. While takesFiles says no, drags are
// refused, so the file manager shows that nothing was opened.
class FileDrops final : public QObject {
    Q_OBJECT

public:
    using OpenFiles = std::function<void(const std::vector<std::string>& paths)>;

    FileDrops(QWidget& window, OpenFiles openFiles, std::function<bool()> takesFiles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenFiles m_openFiles;
    std::function<bool()> m_takesFiles;
};

}  // namespace platform

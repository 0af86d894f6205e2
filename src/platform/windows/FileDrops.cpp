#include "FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

namespace platform {
namespace {

// A file address names a file here without a host or with this machine's, as file managers
// that follow the drag-and-drop protocol to the letter write it.
bool IsFileHere(const QUrl& url) {
    const QString host = url.host();
    return url.isLocalFile() &&
           (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0);
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr) {
        return paths;
    }
    for (QUrl url : data->urls()) {
        if (IsFileHere(url)) {
            url.setHost(QString());
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

}  // namespace

FileDrops::FileDrops(QWidget& window, OpenFiles openFiles, std::function<bool()> takesFiles)
    : QObject(&window), m_openFiles(std::move(openFiles)), m_takesFiles(std::move(takesFiles)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool dragging = type == QEvent::DragEnter || type == QEvent::DragMove;
    if ((!dragging && type != QEvent::Drop) || !m_takesFiles()) {
        return QObject::eventFilter(watched, event);
    }
    // A drag is taken as its drop would be; only the drop itself opens the files.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> paths = LocalFiles(drop->mimeData());
    if (paths.empty()) {
        return QObject::eventFilter(watched, event);
    }
    drop->acceptProposedAction();
    if (!dragging) {
        m_openFiles(paths);
    }
    return true;
}

}  // namespace platform

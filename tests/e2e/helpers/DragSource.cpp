// drag-source FILE...: a small window from which a press of the left button drags the files
// away as a file manager does (XDND with text/uri-list). When the drag ends it prints "taken"
// or "refused", and keeps running: the window that took the files reads them from it
// afterwards.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource final : public QWidget {
public:
    explicit DragSource(QList<QUrl> files) : m_files(std::move(files)) {
        setWindowTitle(QStringLiteral("Drag Source"));
        setGeometry(1000, 800, 120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* files = new QMimeData;
        files->setUrls(m_files);
        // Qt deletes the drag itself once the target has read the files, after exec returns.
        auto* drag = new QDrag(this);
        drag->setMimeData(files);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::fputs(done == Qt::CopyAction ? "taken\n" : "refused\n", stdout);
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_files;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> files;
    for (const QString& path : QApplication::arguments().mid(1)) {
        files << QUrl::fromLocalFile(path);
    }
    DragSource window(files);
    window.show();
    return QApplication::exec();
}

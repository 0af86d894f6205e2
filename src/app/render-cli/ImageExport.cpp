#include "ImageExport.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/qt/QtImages.h"

std::string ImageFormatFor(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    for (const char* format : {"png", "ppm", "bmp"}) {
        if (suffix == QLatin1String(format)) {
            return format;
        }
    }
    return "";
}

std::string WriteImage(const platform::Bitmap& image, const std::string& path,
                       const std::string& format) {
    const QImage view = platform::ImageOver(image);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return "Cannot write " + path + ": " + file.errorString().toStdString();
    }
    QImageWriter writer(&file, QByteArray::fromStdString(format));
    if (!writer.write(view)) {
        file.cancelWriting();
        return "Cannot write " + path + ": " + writer.errorString().toStdString();
    }
    if (!file.commit()) {
        return "Cannot write " + path + ": " + file.errorString().toStdString();
    }
    return "";
}

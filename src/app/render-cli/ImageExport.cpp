#include "ImageExport.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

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
    // The bitmap's words are laid out as 32-bit RGB pixels already.
    const QImage view(reinterpret_cast<const uchar*>(image.Words().data()), image.Width(),
                      image.Height(), image.Width() * 4, QImage::Format_RGB32);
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

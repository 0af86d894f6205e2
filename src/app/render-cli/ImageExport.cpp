/*
 * Picks an image format from a path's ending and writes a bitmap in a given format. The encoder
 * pushes its bytes through a sink into a QSaveFile, so the target path changes only once commit
 * succeeds. Errors come back as text, and an empty string means success.
 */
#include "ImageExport.h"

#include <QFileInfo>
#include <QSaveFile>

#include "ImageEncoders.h"

std::string ImageFormatFor(const std::string& path) {
    // Only the last suffix counts, in either case: "a.b.PNG" gives "png".
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    for (const char* format : {"png", "ppm", "bmp"}) {
        if (suffix == QLatin1String(format)) {
            return format;
        }
    }
    return "";
}

namespace {

bool Encode(const platform::Bitmap& image, const std::string& format, const ByteSink& sink,
            int pngCompression) {
    if (format == "png") {
        return EncodePng(image, sink, pngCompression);
    }
    // Every name but png and bmp ends up as PPM, so an empty format has to be refused before this.
    return format == "bmp" ? EncodeBmp(image, sink) : EncodePpm(image, sink);
}

}  // namespace

std::string WriteImage(const platform::Bitmap& image, const std::string& path,
                       const std::string& format, int pngCompression) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return "Cannot write " + path + ": " + file.errorString().toStdString();
    }
    const ByteSink toFile = [&file](std::span<const std::uint8_t> bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
    };
    if (!Encode(image, format, toFile, pngCompression)) {
        // Taken before cancelWriting, which sets an error of its own.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return "Cannot write " + path + ": " + reason;
    }
    if (!file.commit()) {
        return "Cannot write " + path + ": " + file.errorString().toStdString();
    }
    return "";
}

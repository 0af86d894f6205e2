/*
 * Joins an image encoder to a FileWriter, so that encoded bytes go to disk as they are made. The
 * format string selects the encoder, whose output passes through a sink into the writer, and the
 * writer's commit comes last. Failures travel back as message text, and an empty string means
 * success.
 */
#include "ImageExport.h"

#include <QFileInfo>

#include <system_error>

#include "ImageEncoders.h"
#include "platform/files/FileWriter.h"

// Only the last suffix counts, in either case: "a.bmp.PNG" gives "png", while a bare "png" has no
// suffix and gives "".
std::string ImageFormatFor(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    for (const char* format : {"png", "ppm", "bmp"}) {
        if (suffix == QLatin1String(format)) {
            return format;
        }
    }
    return "";
}

std::string UnknownFormatMessage(const std::string& path) {
    return "Cannot tell the image format of " + path + ": use the extension .png, .ppm or .bmp.";
}

namespace {

bool Encode(const platform::Bitmap& image, const std::string& format, const ByteSink& sink,
            int pngCompression, const WorkSharing& share) {
    if (format == "png") {
        return EncodePng(image, sink, pngCompression, share);
    }
    // Any string but "png" and "bmp" ends up as PPM, even an empty one, so the format must be
    // settled before this call.
    return format == "bmp" ? EncodeBmp(image, sink) : EncodePpm(image, sink);
}

// The message for a file that could not be written, in the system's words.
std::string CannotWrite(const std::string& path, const platform::FileWriter& file) {
    return "Cannot write " + path + ": " + std::generic_category().message(file.SystemError());
}

}  // namespace

std::string WriteImage(const platform::Bitmap& image, const std::string& path,
                       const std::string& format, int pngCompression, const WorkSharing& share) {
    platform::FileWriter file;
    if (file.Open(path) != platform::FileError::None) {
        return CannotWrite(path, file);
    }
    // The sink refers to the local writer and must not outlive this call.
    const ByteSink toFile = [&file](std::span<const std::uint8_t> bytes) {
        return file.Write(bytes);
    };
    // An error number of 0 means that no write failed, so the encoder itself gave up.
    if (!Encode(image, format, toFile, pngCompression, share)) {
        // Not committed, the unfinished file goes away with the writer.
        return file.SystemError() != 0
                   ? CannotWrite(path, file)
                   : "Cannot write " + path + ": the image could not be encoded.";
    }
    return file.Commit() == platform::FileError::None ? "" : CannotWrite(path, file);
}

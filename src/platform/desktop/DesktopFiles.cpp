/*
 * Turns text and images into files below a folder: images are encoded to PNG in memory, paired
 * with a theme path built from their width, and passed to the caller's write function, while
 * saving to disk is a separate step that such a function can use.
 */
#include "DesktopFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <span>

#include "platform/files/FileWriter.h"

namespace platform {
namespace {

// The span borrows the string's memory, so the string must outlive it.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The string holds binary data, zero bytes included, so its size marks the end.
std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

bool SaveDesktopFile(const QString& path, const std::string& content) {
    // mkpath also succeeds when the folder already exists.
    return QDir().mkpath(QFileInfo(path).path()) &&
           SaveFileBytes(QFile::encodeName(path).toStdString(), BytesOf(content)) ==
               FileError::None;
}

// Size 48 with context "apps" gives FOLDER/hicolor/48x48/apps/NAME.png.
QString ThemeIconPath(const QString& folder, const char* context, const QString& name, int size) {
    return QStringLiteral("%1/hicolor/%2x%2/%3/%4.png")
        .arg(folder)
        .arg(size)
        .arg(QLatin1String(context), name);
}

bool WriteThemeIcons(const QString& folder, const DesktopType& type, const DesktopIcons& icons,
                     const std::function<bool(const QString&, const std::string&)>& write) {
    const auto writeAll = [&](const std::vector<QImage>& images, const char* context,
                              const QString& name) {
        for (const QImage& image : images) {
            // An icon the program lacks is left out; the desktop shows its own in its place.
            if (image.isNull() || image.width() != image.height()) {
                continue;
            }
            if (!write(ThemeIconPath(folder, context, name, image.width()), Png(image))) {
                return false;
            }
        }
        return true;
    };
    // A refused program icon means no document icon is tried; empty lists count as success.
    return writeAll(icons.program, "apps", QString::fromStdString(type.appId)) &&
           writeAll(icons.document, "mimetypes", QString::fromStdString(MimeIconName(type)));
}

}  // namespace platform

#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopEntry.h"

namespace platform {

// The program's icon and the document icon, in every size there is.
struct DesktopIcons {
    std::vector<QImage> program;
    std::vector<QImage> document;
};

// Writes the file whole through the layer's FileWriter, making its folder first; false when it
// could not be written.
bool SaveDesktopFile(const QString& path, const std::string& content);

// Where the hicolor theme in the icons folder keeps an icon:
// FOLDER/hicolor/SIZExSIZE/CONTEXT/NAME.png.
QString ThemeIconPath(const QString& folder, const char* context, const QString& name, int size);

// Hands each of the icons, as PNG bytes, to write with its path in the icons folder, under the
// names the desktop entry and the MIME package give them. An icon that is empty or not square
// is left out; the first that write refuses ends it with false.
bool WriteThemeIcons(const QString& folder, const DesktopType& type, const DesktopIcons& icons,
                     const std::function<bool(const QString&, const std::string&)>& write);

}  // namespace platform

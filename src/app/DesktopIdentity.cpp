/*
 * Gathers the document template's strings and the app's constants into the desktop entry data, and
 * scales the built-in pictures into icon sets.
 */
#include "DesktopIdentity.h"

#include "app/AppStrings.h"
#include "platform/drawing/PixelArt.h"

namespace {

std::vector<QImage> InThemeSizes(const QString& name) {
    // Both drawings are loaded once and offered for every size, so PixelArtIcon has the 16 and the
    // 32 picture to work from each time.
    const std::vector<QImage> pictures{QImage(QStringLiteral(":/res/icons/%1-16.xpm").arg(name)),
                                       QImage(QStringLiteral(":/res/icons/%1-32.xpm").arg(name))};
    std::vector<QImage> icons;
    for (const int size : platform::kThemeIconSizes) {
        icons.push_back(platform::PixelArtIcon(pictures, size));
    }
    return icons;
}

}  // namespace

platform::DesktopType TessaronDesktopType(const platform::DocTemplate& docTemplate) {
    using Field = platform::DocTemplate::DocStringIndex;
    // The values are matched by position, so their order must follow DesktopType. The "*" turns an
    // extension such as .tsn into the pattern *.tsn.
    return {appstrings::kAppTitle,
            appstrings::kComment,
            appstrings::kAppId,
            appstrings::kMimeType,
            "*" + docTemplate.GetDocString(Field::filterExt),
            docTemplate.GetDocString(Field::regFileTypeName),
            "Education;Math;",
            "Fractal Explorer",
            "Mandelbrot;fractal;zoom;complex plane;"};
}

platform::DesktopIcons TessaronDesktopIcons() {
    return {InThemeSizes(QStringLiteral("tessaron")), InThemeSizes(QStringLiteral("document"))};
}

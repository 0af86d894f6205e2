// tessaron-desktop-files: the build's tool that writes the files an installation gives the
// desktop, from the same code the program registers itself with.
//   tessaron-desktop-files entry PROGRAM FILE   the desktop entry that starts PROGRAM
//   tessaron-desktop-files mime FILE            the MIME package of the document type
//   tessaron-desktop-files icons FOLDER         FOLDER/hicolor/SIZExSIZE/{apps,mimetypes}/*.png
#include <QFile>
#include <iostream>
#include <string>

#include "app/AppStrings.h"
#include "app/DesktopIdentity.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/DesktopFiles.h"

namespace {

bool WriteFile(const QString& path, const std::string& content) {
    if (!platform::SaveDesktopFile(path, content)) {
        std::cerr << "tessaron-desktop-files: cannot write " << path.toStdString() << '\n';
        return false;
    }
    return true;
}

int Run(const QStringList& arguments, const platform::DesktopType& type) {
    const QString command = arguments.value(0);
    if (command == QStringLiteral("entry") && arguments.size() == 3) {
        const std::string program = QFile::encodeName(arguments[1]).toStdString();
        return WriteFile(arguments[2], platform::DesktopEntryText(type, program)) ? 0 : 1;
    }
    if (command == QStringLiteral("mime") && arguments.size() == 2) {
        return WriteFile(arguments[1], platform::MimePackageText(type, true)) ? 0 : 1;
    }
    if (command == QStringLiteral("icons") && arguments.size() == 2) {
        return platform::WriteThemeIcons(arguments[1], type, TessaronDesktopIcons(), WriteFile) ? 0
                                                                                                : 1;
    }
    std::cerr << "Usage: tessaron-desktop-files entry PROGRAM FILE | mime FILE | icons FOLDER\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Reading and writing images needs no application object and no screen.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QFile::decodeName(argv[i]);
    }
    const platform::DocTemplate docTemplate(appstrings::kDocTemplate);
    return Run(arguments, TessaronDesktopType(docTemplate));
}

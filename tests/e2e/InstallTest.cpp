#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using Installation = E2eTest;

void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A browser that notes what it was asked to open, the user's choice for web pages.
void ChooseNotingBrowser(const e2e::Sandbox& sandbox, const QString& notes) {
    const QString script = sandbox.Path(QStringLiteral("browser.sh"));
    WriteText(script, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(notes));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteText(sandbox.DataHome() + QStringLiteral("/applications/noting-browser.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Browser\nExec=%1 %u\n"
                             "MimeType=text/html;\n")
                  .arg(script));
    WriteText(sandbox.ConfigHome() + QStringLiteral("/mimeapps.list"),
              QStringLiteral("[Default Applications]\ntext/html=noting-browser.desktop\n"));
}

TEST_F(Installation, PutsEverythingUnderThePrefixAndTheInstalledProgramFindsItsHelpAndItself) {
    const QString prefix = File(QStringLiteral("prefix"));
    const e2e::ToolResult installed =
        e2e::RunTool(QStringLiteral(CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(TESSARON_BINARY_DIR),
                      QStringLiteral("--prefix"), prefix},
                     Environment());
    ASSERT_TRUE(installed.Ok()) << installed.err.toStdString();
    for (const QString& file :
         {QStringLiteral("bin/tessaron"), QStringLiteral("bin/tessaron-render"),
          QStringLiteral("share/tessaron/help/index.html"),
          QStringLiteral("share/icons/hicolor/32x32/apps/com.orvanta.Tessaron.xpm"),
          QStringLiteral("share/icons/hicolor/16x16/mimetypes/application-x-tessaron.xpm")}) {
        EXPECT_TRUE(QFileInfo::exists(prefix + QLatin1Char('/') + file)) << file.toStdString();
    }
    RequireTools({QStringLiteral("xdg-open")});
    const QString notes = File(QStringLiteral("opened.txt"));
    ChooseNotingBrowser(sandbox, notes);

    e2e::Program& started = Start(prefix + QStringLiteral("/bin/tessaron"));
    ASSERT_FALSE(MainWindow(started, QStringLiteral("Untitled - Tessaron")).isEmpty());
    EXPECT_TRUE(WaitForImage(Render(e2e::Document(100, {e2e::kWholeSet}))));
    // It registers itself by the installed path.
    const QString entry =
        sandbox.DataHome() + QStringLiteral("/applications/com.orvanta.Tessaron.desktop");
    EXPECT_TRUE(e2e::Eventually([&] {
        QFile file(entry);
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains((prefix + QStringLiteral("/bin/tessaron")).toUtf8());
    })) << "no desktop entry naming the installed program";
    // F1 opens the installed help pages.
    desktop->Key(QStringLiteral("F1"));
    EXPECT_TRUE(e2e::Eventually([&] {
        QFile file(notes);
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains("share/tessaron/help/index.html");
    })) << "F1 did not open the installed help";
}

}  // namespace

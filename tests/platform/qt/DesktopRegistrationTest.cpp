/*
 * Checks what registering the program with the desktop writes and what unregistering takes away
 * again: desktop entry, MIME package, icons, the default for the document type and, for a program
 * path with blanks, a link. The fixture puts the data and config folders into a temporary home, so
 * the tests can compare whole files without touching the user's own. Some tests write the list of
 * defaults beforehand, since other programs have entries in it too.
 */
#include "platform/qt/DesktopRegistration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The application id returns below as the name of the icon and of the .desktop file. The MIME type
// names its icon with a dash for the slash: application-x-tessaron.
platform::DesktopType TessaronType() {
    return {
        "Tessaron", "Explore the Mandelbrot set", "com.orvanta.Tessaron", "application/x-tessaron",
        "*.tsn",    "Tessaron Document",          "Education;Math;"};
}

QImage Square(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    return image;
}

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here ends only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Files whose name or content names the program; the desktop's own caches may stay.
std::string FilesNamingTessaron(const QString& folder) {
    std::string files;
    // QDir::System is needed to list links whose target doesn't exist, such as one to a program
    // path that was never created.
    for (QDirIterator it(folder, QDir::Files | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        if (file.contains("essaron", Qt::CaseInsensitive) ||
            Read(file).contains("essaron", Qt::CaseInsensitive)) {
            files += file.toStdString() + ' ';
        }
    }
    return files;
}

class DesktopRegistrationTest : public ::testing::Test {
protected:
    // Must stay first: the folders are made from it and the registration from them, in order of
    // declaration.
    QTemporaryDir home;
    platform::DesktopFolders folders{home.filePath("data"), home.filePath("config")};
    platform::DesktopRegistration registration{TessaronType(), folders};
    platform::DesktopIcons icons{{Square(16), Square(32)}, {Square(16), Square(32)}};
};

TEST_F(DesktopRegistrationTest, WritesAValidEntryTheTypeItsIconsAndTheDefault) {
    registration.Register("/opt/tessaron/bin/tessaron", icons);

    const QString entry = Read(registration.DesktopEntryPath());
    EXPECT_TRUE(entry.contains("\nExec=/opt/tessaron/bin/tessaron /dde %f\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nExec=/opt/tessaron/bin/tessaron /p %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tessaron;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=com.orvanta.Tessaron\n"));
    EXPECT_TRUE(entry.contains("\nStartupWMClass=Tessaron\n"));
    const QString package = Read(registration.MimePackagePath());
    EXPECT_TRUE(package.contains("<comment>Tessaron Document</comment>"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.tsn\"/>"));
    EXPECT_TRUE(package.contains("<icon name=\"application-x-tessaron\"/>"));
    EXPECT_EQ(QImage(registration.IconPath("mimetypes", "application-x-tessaron", 32)).size(),
              QSize(32, 32));
    EXPECT_EQ(QImage(registration.IconPath("apps", "com.orvanta.Tessaron", 16)).size(),
              QSize(16, 16));
    EXPECT_EQ(Read(registration.MimeAppsListPath()),
              "[Default Applications]\napplication/x-tessaron=com.orvanta.Tessaron.desktop;\n");

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) {
        // This leaves the test, but the checks above have already counted.
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    QProcess validate;
    validate.start(validator, {registration.DesktopEntryPath()});
    ASSERT_TRUE(validate.waitForFinished());
    // The message is built only on failure, so on success the output is still unread for the next
    // check, which refuses mere warnings too.
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());
}

TEST_F(DesktopRegistrationTest, AnotherDefaultForTheTypeIsLeftAlone) {
    const QByteArray chosen = "[Default Applications]\napplication/x-tessaron=other.desktop;\n";
    Write(registration.MimeAppsListPath(), chosen);
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_EQ(Read(registration.MimeAppsListPath()), chosen);
    // Just the default is left to the other program; the desktop entry is written all the same.
    EXPECT_TRUE(QFileInfo::exists(registration.DesktopEntryPath()));

    registration.Unregister();
    EXPECT_EQ(Read(registration.MimeAppsListPath()), chosen);
}

// A launcher that splits Exec at every blank still finds the program through the link.
TEST_F(DesktopRegistrationTest, AProgramPathWithBlanksIsStartedThroughALinkWithout) {
    const QString program = home.filePath("My Programs/tessaron");
    registration.Register(program, icons);
    // The program file was never created and needn't be: a link can be made and read without its
    // target.
    EXPECT_EQ(QFileInfo(registration.LauncherPath()).symLinkTarget(), program);
    EXPECT_TRUE(Read(registration.DesktopEntryPath())
                    .contains("\nExec=" + registration.LauncherPath() + " /dde %f\n"));

    registration.Register("/opt/tessaron/bin/tessaron", icons);
    // A path without blanks needs no link, so the one from before must be gone.
    EXPECT_FALSE(QFileInfo(registration.LauncherPath()).isSymLink());
}

TEST_F(DesktopRegistrationTest, UnregisterRemovesEverythingItWrote) {
    registration.Register(home.filePath("My Programs/tessaron"), icons);
    registration.Unregister();
    EXPECT_EQ(FilesNamingTessaron(home.path()), "");

    // Another type's default stands in the same list and must come through registering and
    // unregistering byte for byte.
    Write(registration.MimeAppsListPath(), "[Default Applications]\ntext/plain=vi.desktop;\n");
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    registration.Unregister();
    EXPECT_EQ(Read(registration.MimeAppsListPath()),
              "[Default Applications]\ntext/plain=vi.desktop;\n");
}

TEST_F(DesktopRegistrationTest, AnEntryThatCannotBeWrittenSkipsTheRest) {
    // A plain file where the folder belongs keeps the MIME package from being written. Register()
    // must then stop before the entry and the default, so that no entry refers to a type the
    // desktop doesn't know.
    Write(folders.dataHome + "/mime/packages", "not a folder");
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_FALSE(QFileInfo::exists(registration.DesktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(registration.MimeAppsListPath()));
}

}  // namespace

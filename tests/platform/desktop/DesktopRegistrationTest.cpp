#include "platform/desktop/DesktopRegistration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/desktop/DesktopFiles.h"
#include "support/QtFiles.h"
#include "support/QtWait.h"
#include "support/TestSupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

platform::DesktopType TessaronType() {
    return {"Tessaron",
            "Explore the Mandelbrot set",
            "com.orvanta.Tessaron",
            "application/x-tessaron",
            "*.tsn",
            "Tessaron Document",
            "Education;Math;",
            "Fractal Explorer",
            "Mandelbrot;fractal;"};
}

QImage Square(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    return image;
}

// Files whose name or content names the program; the desktop's own caches may stay.
std::string FilesNamingTessaron(const QString& folder) {
    std::string files;
    for (QDirIterator it(folder, QDir::Files | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        if (file.contains("essaron", Qt::CaseInsensitive) ||
            ReadFile(file).contains("essaron", Qt::CaseInsensitive)) {
            files += file.toStdString() + ' ';
        }
    }
    return files;
}

// Where the registration puts an icon: in the icon theme beside the desktop entries' folder.
QString IconPath(const platform::DesktopRegistration& registration, const char* context,
                 const QString& name, int size) {
    const QString dataHome = QFileInfo(QFileInfo(registration.DesktopEntryPath()).path()).path();
    return platform::ThemeIconPath(dataHome + QStringLiteral("/icons"), context, name, size);
}

class DesktopRegistrationTest : public ::testing::Test {
protected:
    // No tool started in the background outlives the test's folders.
    ~DesktopRegistrationTest() override { platform::DesktopRegistration::WaitForCacheTools(); }

    QTemporaryDir home;
    platform::DesktopFolders folders{home.filePath("data"), home.filePath("config")};
    platform::DesktopRegistration registration{TessaronType(), folders};
    std::function<platform::DesktopIcons()> icons = [] {
        return platform::DesktopIcons{{Square(16), Square(32)}, {Square(16), Square(32)}};
    };
};

TEST_F(DesktopRegistrationTest, WritesAValidEntryTheTypeItsIconsAndTheDefault) {
    registration.Register("/opt/tessaron/bin/tessaron", icons);

    const QString entry = ReadFile(registration.DesktopEntryPath());
    EXPECT_TRUE(entry.contains("\nExec=/opt/tessaron/bin/tessaron /dde %f\n"))
        << entry.toStdString();
    // A launcher's action gives no file: it starts a second window with a new document.
    EXPECT_TRUE(entry.contains("\nActions=new-window;\n"));
    EXPECT_TRUE(entry.contains("\nExec=/opt/tessaron/bin/tessaron\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tessaron;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=com.orvanta.Tessaron\n"));
    EXPECT_TRUE(entry.contains("\nStartupWMClass=Tessaron\n"));
    const QString package = ReadFile(registration.MimePackagePath());
    EXPECT_TRUE(package.contains("<comment>Tessaron Document</comment>"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.tsn\"/>"));
    EXPECT_TRUE(package.contains("<icon name=\"application-x-tessaron\"/>"));
    EXPECT_EQ(QImage(IconPath(registration, "mimetypes", "application-x-tessaron", 32)).size(),
              QSize(32, 32));
    EXPECT_EQ(QImage(IconPath(registration, "apps", "com.orvanta.Tessaron", 16)).size(),
              QSize(16, 16));
    EXPECT_EQ(ReadFile(registration.MimeAppsListPath()),
              "[Default Applications]\napplication/x-tessaron=com.orvanta.Tessaron.desktop;\n");

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    QProcess validate;
    validate.start(validator, {registration.DesktopEntryPath()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    EXPECT_TRUE(validate.readAllStandardOutput().isEmpty());
}

TEST_F(DesktopRegistrationTest, AnotherDefaultForTheTypeIsLeftAlone) {
    const QByteArray chosen = "[Default Applications]\napplication/x-tessaron=other.desktop;\n";
    WriteFile(registration.MimeAppsListPath(), chosen);
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_EQ(ReadFile(registration.MimeAppsListPath()), chosen);
    EXPECT_TRUE(QFileInfo::exists(registration.DesktopEntryPath()));

    registration.Unregister();
    EXPECT_EQ(ReadFile(registration.MimeAppsListPath()), chosen);
}

// A launcher that splits Exec at every blank still finds the program through the link.
TEST_F(DesktopRegistrationTest, AProgramPathWithBlanksIsStartedThroughALinkWithout) {
    const QString program = home.filePath("My Programs/tessaron");
    registration.Register(program, icons);
    EXPECT_EQ(QFileInfo(registration.LauncherPath()).symLinkTarget(), program);
    EXPECT_TRUE(ReadFile(registration.DesktopEntryPath())
                    .contains("\nExec=" + registration.LauncherPath() + " /dde %f\n"));

    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_FALSE(QFileInfo(registration.LauncherPath()).isSymLink());
}

TEST_F(DesktopRegistrationTest, UnregisterRemovesEverythingItWrote) {
    registration.Register(home.filePath("My Programs/tessaron"), icons);
    registration.Unregister();
    EXPECT_EQ(FilesNamingTessaron(home.path()), "");

    WriteFile(registration.MimeAppsListPath(), "[Default Applications]\ntext/plain=vi.desktop;\n");
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    registration.Unregister();
    EXPECT_EQ(ReadFile(registration.MimeAppsListPath()),
              "[Default Applications]\ntext/plain=vi.desktop;\n");
}

// A mimeapps.list kept elsewhere and linked in, as dotfile managers do, keeps its link, and the
// file it names loses the lines start-up wrote there.
TEST_F(DesktopRegistrationTest, UnregisterTakesItsLinesOutOfALinkedMimeAppsList) {
    const QString kept = home.filePath("dotfiles/mimeapps.list");
    WriteFile(kept, "");
    QDir().mkpath(folders.configHome);
    ASSERT_TRUE(QFile::link(kept, registration.MimeAppsListPath()));
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    ASSERT_TRUE(ReadFile(kept).contains("application/x-tessaron="));

    registration.Unregister();
    EXPECT_EQ(QFileInfo(registration.MimeAppsListPath()).symLinkTarget().toStdString(),
              kept.toStdString());
    EXPECT_EQ(ReadFile(kept).toStdString(), "");
}

// The installed entry and MIME package serve the program they name; the user's own copies,
// which would hide them, are taken away. Another program still gets its own copy.
TEST_F(DesktopRegistrationTest, AnInstalledEntryForThisProgramLeavesNoUserCopy) {
    const QString installed = home.filePath("usr/share");
    const platform::DesktopFolders withInstalled{
        folders.dataHome, folders.configHome, {home.filePath("empty"), installed}};
    const platform::DesktopRegistration withInstallation(TessaronType(), withInstalled);
    const std::string program = "/usr/bin/tessaron";
    WriteFile(installed + "/applications/com.orvanta.Tessaron.desktop",
              QByteArray::fromStdString(platform::DesktopEntryText(TessaronType(), program)));
    const QString package = installed + "/mime/packages/com.orvanta.Tessaron.xml";
    WriteFile(package, QByteArray::fromStdString(platform::MimePackageText(TessaronType(), true)));

    withInstallation.Register("/home/me/build/tessaron", icons);
    EXPECT_TRUE(ReadFile(registration.DesktopEntryPath()).contains("/home/me/build/tessaron"));
    withInstallation.Register(QString::fromStdString(program), icons);
    platform::DesktopRegistration::WaitForCacheTools();  // the caches, rebuilt without us
    EXPECT_EQ(FilesNamingTessaron(folders.dataHome), "");

    WriteFile(package, "<mime-info/>");  // an older installation's type
    withInstallation.Register(QString::fromStdString(program), icons);
    EXPECT_TRUE(
        ReadFile(registration.DesktopEntryPath()).contains("\nExec=/usr/bin/tessaron /dde %f\n"));
}

TEST_F(DesktopRegistrationTest, AnEntryThatCannotBeWrittenSkipsTheRest) {
    WriteFile(folders.dataHome + "/mime/packages", "not a folder");
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_FALSE(QFileInfo::exists(registration.DesktopEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(registration.MimeAppsListPath()));
}

// What cannot be removed, as in folders a run as root left behind, stays: /Unregister must not
// say that it went. Each case takes away the right to change one folder and what is in it.
TEST(DesktopUnregistration, SaysWhenSomethingOfItCouldNotBeRemoved) {
    for (const std::vector<std::string>& locked : {std::vector<std::string>{"data/applications"},
                                                   {"data/icons/hicolor/16x16/apps"},
                                                   {"config", "config/mimeapps.list"}}) {
        const testsupport::TempDir home(testsupport::TempParentForOrdinaryUser());
        const platform::DesktopRegistration registration(
            TessaronType(), {QString::fromStdString(home.File("data")),
                             QString::fromStdString(home.File("config"))});
        registration.Register("/opt/tessaron/bin/tessaron", [] {
            return platform::DesktopIcons{{Square(16)}, {Square(16)}};
        });
        testsupport::GiveToOrdinaryUser(home.Path());
        for (const auto& file : std::filesystem::recursive_directory_iterator(home.Path())) {
            testsupport::GiveToOrdinaryUser(file.path());
        }
        for (const std::string& path : locked) {
            std::filesystem::permissions(home.Path() / path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
        EXPECT_TRUE(testsupport::AsOrdinaryUser([&] { return !registration.Unregister(); }))
            << locked.front();
        for (const std::string& path : locked) {
            std::filesystem::permissions(home.Path() / path, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        EXPECT_TRUE(testsupport::AsOrdinaryUser([&] { return registration.Unregister(); }))
            << locked.front();
    }
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// What befell the icons between two starts of a program, and whether the second draws them.
struct IconChangeCase {
    const char* what;
    void (*change)(const platform::DesktopRegistration& registration, const QString& program);
    bool drawnAgain;
};

void PrintTo(const IconChangeCase& c, std::ostream* out) {
    *out << c.what;
}

QString Icon32(const platform::DesktopRegistration& registration) {
    return IconPath(registration, "apps", "com.orvanta.Tessaron", 32);
}

const IconChangeCase kIconChanges[] = {
    {"nothing", [](const auto&, const auto&) {}, false},
    {"an icon removed", [](const auto& r, const auto&) { QFile::remove(Icon32(r)); }, true},
    {"an icon altered", [](const auto& r, const auto&) { WriteFile(Icon32(r), "x"); }, true},
    {"the record lost", [](const auto& r, const auto&) { QFile::remove(r.IconRecordPath()); },
     true},
    {"the program built anew", [](const auto&, const auto& p) { WriteFile(p, "a newer build"); },
     true},
};

class IconChangeTable : public DesktopRegistrationTest,
                        public ::testing::WithParamInterface<IconChangeCase> {};

// Drawing and encoding the icons is the dearest part of a start: a program whose icons are
// there as it wrote them does neither.
TEST_P(IconChangeTable, TheIconsAreDrawnAgainOnlyWhereWhatWasWrittenChanged) {
    const QString program = home.filePath("bin/tessaron");
    WriteFile(program, "a build");
    int drawn = 0;
    const auto counted = [this, &drawn] {
        ++drawn;
        return icons();
    };
    registration.Register(program, counted);
    ASSERT_EQ(drawn, 1);
    GetParam().change(registration, program);
    registration.Register(program, counted);
    EXPECT_EQ(drawn, GetParam().drawnAgain ? 2 : 1);
    EXPECT_EQ(QImage(Icon32(registration)).size(), QSize(32, 32));
}

INSTANTIATE_TEST_SUITE_P(Cases, IconChangeTable, ::testing::ValuesIn(kIconChanges));

// A desktop cache tool of the test's own, first on PATH while it lives: it notes that it
// started, waits until the test releases it, and notes that it ended.
class HeldTool {
public:
    explicit HeldTool(const char* name) {
        const QString folder = QString::fromStdString(m_dir.Path().string());
        testsupport::WriteScript(
            folder + '/' + name,
            ("#!/bin/sh\ntouch '" + folder + "/started'\n" + "while [ ! -e '" + folder +
             "/release' ]; do sleep 0.01; done\n" + "touch '" + folder + "/ended'\n")
                .toUtf8());
    }
    bool Started() const { return QFile::exists(Note("started")); }
    bool Ended() const { return QFile::exists(Note("ended")); }
    void Release() const { WriteFile(Note("release"), ""); }

private:
    QString Note(const char* name) const { return QString::fromStdString(m_dir.File(name)); }

    testsupport::TempDir m_dir;
    const testsupport::ScopedVariable m_path{
        "PATH", m_dir.Path().string() + ":" + qgetenv("PATH").toStdString()};
};

// Start-up goes on while the desktop's tools run; the program's end lets them finish.
TEST_F(DesktopRegistrationTest, StartUpLeavesTheCacheToolsRunningAndItsEndWaitsForThem) {
    const HeldTool tool("update-mime-database");
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_EVENTUALLY(tool.Started());
    EXPECT_FALSE(tool.Ended());
    tool.Release();
    platform::DesktopRegistration::WaitForCacheTools();
    EXPECT_TRUE(tool.Ended());
}

// A tool would wait for ever on a named pipe among its files, so it is not run there.
TEST_F(DesktopRegistrationTest, NoCacheToolRunsOnAFolderHoldingANamedPipe) {
    const HeldTool tool("update-desktop-database");
    tool.Release();
    const QString pipe = folders.dataHome + "/applications/stray.desktop";
    QDir().mkpath(QFileInfo(pipe).path());
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    registration.Unregister();
    EXPECT_FALSE(tool.Started());
    QFile::remove(pipe);
    registration.Unregister();
    EXPECT_TRUE(tool.Ended());
}

// A registration file that start-up would rewrite: where it lies and what it held before.
struct StaleFileCase {
    const char* what;
    QString (*path)(const platform::DesktopRegistration&);
    QByteArray before;
};

void PrintTo(const StaleFileCase& c, std::ostream* out) {
    *out << c.what;
}

const StaleFileCase kStaleFiles[] = {
    {"MIME package", [](const auto& r) { return r.MimePackagePath(); }, QByteArray(5000, 'p')},
    {"icon", [](const auto& r) { return IconPath(r, "apps", "com.orvanta.Tessaron", 32); },
     QByteArray(5000, 'i')},
    {"desktop entry", [](const auto& r) { return r.DesktopEntryPath(); }, QByteArray(5000, 'e')},
    {"mimeapps.list", [](const auto& r) { return r.MimeAppsListPath(); },
     "[Default Applications]\ntext/plain=vi.desktop;\n"},
};

class StaleFileTable : public DesktopRegistrationTest,
                       public ::testing::WithParamInterface<StaleFileCase> {};

// On a full disk every file keeps its old bytes; start-up goes on without it.
TEST_P(StaleFileTable, OnAFullDiskTheOldFileStaysByteForByte) {
    testsupport::SmallDisk disk("1m");  // room for the desktop's caches too
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const platform::DesktopRegistration onDisk(
        TessaronType(),
        {QString::fromStdString(disk.File("data")), QString::fromStdString(disk.File("config"))});
    onDisk.Register("/opt/tessaron/bin/tessaron", icons);
    const QString path = GetParam().path(onDisk);
    WriteFile(path, GetParam().before);
    ASSERT_EQ(Bytes(path), GetParam().before);
    disk.Fill();
    onDisk.Register("/opt/tessaron/bin/tessaron", icons);
    EXPECT_EQ(Bytes(path), GetParam().before);
}

// A named pipe at any registration path is never opened, so start-up and /Unregister go on at
// once, and it is left where it is. Should either wait on it, the pipe is opened for writing
// after a while, so that the test fails rather than hangs.
TEST_P(StaleFileTable, ANamedPipeIsLeftAloneAndWaitedOnByNothing) {
    const QString path = GetParam().path(registration);
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray pipe = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::promise<void> finished;
    std::thread watchdog([&pipe, done = finished.get_future()] {
        while (done.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
            ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));
        }
    });
    registration.Register("/opt/tessaron/bin/tessaron", icons);
    registration.Unregister();
    finished.set_value();
    watchdog.join();
    struct stat info {};
    EXPECT_TRUE(::lstat(pipe.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleFileTable, ::testing::ValuesIn(kStaleFiles));

// A globs file of the desktop's MIME database, and whether the *.tsn glob stays in our package
// beside it.
struct GlobsCase {
    const char* what;
    const char* folder;  // "data" is the user's own, "system" a folder of $XDG_DATA_DIRS
    const char* name;
    QByteArray text;
    bool globKept;
};

void PrintTo(const GlobsCase& c, std::ostream* out) {
    *out << c.what;
}

class GlobsTable : public ::testing::TestWithParam<GlobsCase> {
protected:
    ~GlobsTable() override { platform::DesktopRegistration::WaitForCacheTools(); }
};

// While another type takes *.tsn our package leaves the glob out, so that the other program
// keeps its files; once that type is gone, the next start adds the glob.
TEST_P(GlobsTable, TheGlobIsLeftOutWhileAnotherTypeClaimsIt) {
    const GlobsCase& c = GetParam();
    QTemporaryDir home;
    const platform::DesktopRegistration registration(
        TessaronType(),
        {home.filePath("data"), home.filePath("config"), {home.filePath("system")}});
    const QString globs = home.filePath(c.folder) + "/mime/" + c.name;
    WriteFile(globs, c.text);
    registration.Register("/opt/tessaron/bin/tessaron", [] { return platform::DesktopIcons{}; });
    EXPECT_EQ(ReadFile(registration.MimePackagePath()).contains("<glob pattern=\"*.tsn\"/>"),
              c.globKept);

    QFile::remove(globs);
    registration.Register("/opt/tessaron/bin/tessaron", [] { return platform::DesktopIcons{}; });
    EXPECT_TRUE(ReadFile(registration.MimePackagePath()).contains("<glob pattern=\"*.tsn\"/>"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlobsTable,
    ::testing::Values(
        GlobsCase{"another type in globs2", "system", "globs2",
                  "# comment\n50:text/x-other:*.tsn\n", false},
        GlobsCase{"another type in globs", "system", "globs", "text/x-other:*.tsn\n", false},
        GlobsCase{"another type in the user's own database", "data", "globs2",
                  "50:application/x-tessaron:*.tsn\n80:text/x-other:*.TSN:cs\n", false},
        GlobsCase{"only this type", "data", "globs2", "50:application/x-tessaron:*.tsn\n", true},
        GlobsCase{"another pattern", "system", "globs2", "50:text/x-other:*.tsnx\n", true}));

}  // namespace

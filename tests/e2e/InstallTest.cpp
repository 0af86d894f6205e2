/*
 * Installs the build into a folder of its own, or packs it as a Debian package, and checks the
 * result with the desktop's and Debian's own tools. Install, Uninstall and Pack run cmake and
 * cpack as separate processes, and the tests then read the files these leave behind. One test also
 * starts the installed program to see that it uses its installed help, entry and document type.
 * Tests that need outside tools name them first through RequireTools. The last test stands apart
 * from the fixture and looks only at the arguments that the install script passes to cmake.
 */
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "support/E2eTest.h"
#include "support/QtFiles.h"

namespace {

using e2e::E2eTest;

using Installation = E2eTest;
using testsupport::FilesUnder;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Each size is looked up below as a folder of the hicolor theme, such as 48x48, for both the
// program's icon and the document's.
const int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Collects the distinct colours of an image. Fully transparent pixels all count as 0, since the
// colour stored under them cannot be seen and may differ between file formats.
QSet<QRgb> Colours(const QImage& image) {
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            colours.insert(qAlpha(pixel) == 0 ? 0 : pixel);
        }
    }
    return colours;
}

// A browser that notes what it was asked to open, the user's choice for web pages.
void ChooseNotingBrowser(const e2e::Sandbox& sandbox, const QString& notes) {
    // Three files work together: the script appends its first argument to the notes, the desktop
    // entry makes the script an application for text/html, and mimeapps.list makes that entry the
    // default. The notes file does not exist until something has been opened.
    const QString script = sandbox.Path(QStringLiteral("browser.sh"));
    testsupport::WriteScript(
        script, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(notes).toUtf8());
    // Only %1 is replaced by arg; %u stays in the entry, where the desktop puts the address to
    // open.
    WriteFile(sandbox.DataHome() + QStringLiteral("/applications/noting-browser.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Browser\nExec=%1 %u\n"
                             "MimeType=text/html;\n")
                  .arg(script)
                  .toUtf8());
    WriteFile(sandbox.ConfigHome() + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\ntext/html=noting-browser.desktop\n");
}

e2e::ToolResult Install(const QString& prefix, const QProcessEnvironment& environment) {
    return e2e::RunTool(QStringLiteral(CMAKE_COMMAND),
                        {QStringLiteral("--install"), QStringLiteral(TESSARON_BINARY_DIR),
                         QStringLiteral("--prefix"), prefix},
                        environment);
}

// The definition has to stand before -P, because cmake passes a script only the variables defined
// ahead of it.
e2e::ToolResult Uninstall(const QString& prefix, const QProcessEnvironment& environment) {
    return e2e::RunTool(QStringLiteral(CMAKE_COMMAND),
                        {QStringLiteral("-DPREFIX=") + prefix, QStringLiteral("-P"),
                         QStringLiteral(TESSARON_SOURCE_DIR "/cmake/TessaronUninstall.cmake")},
                        environment);
}

// A checker run on the installed files accepts them.
void ExpectAccepted(const QString& tool, const QStringList& arguments,
                    const QProcessEnvironment& environment) {
    const e2e::ToolResult said = e2e::RunTool(tool, arguments, environment);
    EXPECT_TRUE(said.Ok()) << tool.toStdString() << ": " << said.out.toStdString()
                           << said.err.toStdString();
}

// The order matters: the checks of files, entry, pages and icons need the installation in place,
// and the uninstall at the end is judged by what is left in the same prefix.
TEST_F(Installation, PutsTheDesktopsFilesInPlaceAndUninstallTakesAwayAllItPut) {
    RequireTools({QStringLiteral("desktop-file-validate"), QStringLiteral("appstreamcli"),
                  QStringLiteral("man")});
    const QString prefix = File(QStringLiteral("prefix"));
    // Someone else's entry, in a folder that was there before.
    const QString other = prefix + QStringLiteral("/share/applications/other.desktop");
    WriteFile(other, "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
    // Installing over existing files must succeed too, and the single uninstall below must still
    // remove everything after two installs.
    for (int round = 0; round < 2; ++round) {  // a second install over the first
        const e2e::ToolResult installed = Install(prefix, Environment());
        ASSERT_TRUE(installed.Ok()) << installed.err.toStdString();
    }
    const QStringList files = FilesUnder(prefix);
    for (const QString& file :
         {QStringLiteral("bin/tessaron"), QStringLiteral("bin/tessaron-render"),
          QStringLiteral("share/tessaron/help/index.html"),
          QStringLiteral("share/applications/com.orvanta.Tessaron.desktop"),
          QStringLiteral("share/mime/packages/com.orvanta.Tessaron.xml"),
          QStringLiteral("share/metainfo/com.orvanta.Tessaron.metainfo.xml"),
          QStringLiteral("share/man/man1/tessaron.1.gz"),
          QStringLiteral("share/man/man1/tessaron-render.1.gz")}) {
        EXPECT_TRUE(files.contains(file)) << file.toStdString();
    }

    const QString entry =
        prefix + QStringLiteral("/share/applications/com.orvanta.Tessaron.desktop");
    const QString entryText = ReadFile(entry);
    for (const QString& line :
         {QStringLiteral("Name=Tessaron"), QStringLiteral("GenericName=Fractal Explorer"),
          QStringLiteral("Comment="), QStringLiteral("Keywords="),
          QStringLiteral("Categories=Education;Math;"),
          QStringLiteral("MimeType=application/x-tessaron;"), QStringLiteral("Actions=new-window;"),
          QStringLiteral("Icon=com.orvanta.Tessaron"), QStringLiteral("StartupWMClass=Tessaron"),
          QStringLiteral("Exec=%1/bin/tessaron\n").arg(prefix)}) {
        // The leading newline ties each text to the start of a line, so GenericName= cannot pass
        // for Name=. Most texts are only beginnings, so Comment= accepts whatever follows; the
        // Exec text ends in a newline and therefore matches only a command without arguments.
        EXPECT_TRUE(entryText.contains(QLatin1Char('\n') + line)) << line.toStdString();
    }
    ExpectAccepted(QStringLiteral("desktop-file-validate"), {entry}, Environment());
    ExpectAccepted(QStringLiteral("appstreamcli"),
                   {QStringLiteral("validate"), QStringLiteral("--no-net"),
                    prefix + QStringLiteral("/share/metainfo/com.orvanta.Tessaron.metainfo.xml")},
                   Environment());

    // Each manual page renders without a warning and names every switch.
    QProcessEnvironment wide = Environment();
    // A wide page keeps long syntax lines in one piece. At the usual width man could break them,
    // and the search for the whole text would fail.
    wide.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    // Some switches carry a trailing space so that a longer one cannot stand for them: "/p " is
    // not found in "/pt ".
    const struct {
        const char* page;
        QStringList words;
    } pages[] = {{"tessaron",
                  {"/p ", "/pt ", "/dde ", "/Unregister", "/Unregserver", "/Embedding",
                   "/Automation", "--help", "--version", "[open(\"PATH\")]", "[print(\"PATH\")]",
                   "[printto(\"PATH\",\"PRINTER\",\"DRIVER\","
                   "\"PORT\")]",
                   "OK", "ERROR", "tessaron.system", "DESKTOP_STARTUP_ID"}},
                 {"tessaron-render", {"--threads", "--png-compression", "--help", "--version"}}};
    for (const auto& [page, words] : pages) {
        const e2e::ToolResult shown = e2e::RunTool(
            QStringLiteral("man"),
            {QStringLiteral("--warnings"), QStringLiteral("-l"),
             QStringLiteral("%1/share/man/man1/%2.1.gz").arg(prefix, QLatin1String(page))},
            wide);
        // A warning from man goes to the error output and need not change the exit status, so both
        // are checked.
        EXPECT_TRUE(shown.Ok() && shown.err.isEmpty()) << page << ": " << shown.err.toStdString();
        for (const QString& word : words) {
            EXPECT_TRUE(shown.out.contains(word.toUtf8())) << page << ": " << word.toStdString();
        }
    }

    // Every size of both icons, in the pixel art's own colours: nothing blurred.
    const struct {
        // The context is the theme folder, the name is the installed file without its ending, and
        // the art is the first part of the source picture's name in res/icons.
        const char* context;
        const char* name;
        const char* art;
    } icons[] = {{"apps", "com.orvanta.Tessaron", "tessaron"},
                 {"mimetypes", "application-x-tessaron", "document"}};
    for (const auto& icon : icons) {
        QSet<QRgb> drawn = Colours(QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/icons/%1-32.xpm")
                                              .arg(QLatin1String(icon.art))));
        drawn.unite(Colours(QImage(QStringLiteral(TESSARON_SOURCE_DIR "/res/icons/%1-16.xpm")
                                       .arg(QLatin1String(icon.art)))));
        // Transparent areas are allowed even if neither source picture has any, because Colours
        // reports them as 0.
        drawn.insert(0);
        for (const int size : kThemeSizes) {
            const QImage image(QStringLiteral("%1/share/icons/hicolor/%2x%2/%3/%4.png")
                                   .arg(prefix)
                                   .arg(size)
                                   .arg(QLatin1String(icon.context), QLatin1String(icon.name)));
            // A missing or unreadable picture has size 0 by 0 and fails here. The colour check
            // alone would accept it, since an empty set is contained in any other.
            EXPECT_EQ(image.size(), QSize(size, size)) << icon.name << ' ' << size;
            // A subset test: a size may use fewer colours than the two source pictures together,
            // but one blended colour from smooth scaling fails it.
            EXPECT_TRUE(drawn.contains(Colours(image))) << icon.name << ' ' << size;
        }
    }

    const e2e::ToolResult removed = Uninstall(prefix, Environment());
    ASSERT_TRUE(removed.Ok()) << removed.err.toStdString();
    // Only the other entry stays, with the desktop's cache of its folder, rebuilt without us.
    EXPECT_EQ(FilesUnder(prefix).join(QLatin1Char(' ')).toStdString(),
              "share/applications/mimeinfo.cache share/applications/other.desktop");
    // Leaving off the first letter finds both Tessaron and tessaron.
    EXPECT_FALSE(ReadFile(prefix + QStringLiteral("/share/applications/mimeinfo.cache"))
                     .contains(QStringLiteral("essaron")));
    // Only the folders that lead to the other entry may remain; any folder made by the install
    // alone has to be gone, even if it is empty.
    EXPECT_EQ(
        FilesUnder(prefix, QDir::Dirs | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString(),
        "share share/applications");
}

TEST_F(Installation, TheInstalledProgramUsesTheInstalledEntryItsTypeAndItsHelp) {
    RequireTools({QStringLiteral("xdg-open"), QStringLiteral("mimetype"), QStringLiteral("xprop")});
    const QString prefix = File(QStringLiteral("prefix"));
    const e2e::ToolResult installed = Install(prefix, Environment());
    ASSERT_TRUE(installed.Ok()) << installed.err.toStdString();
    // Set before the program starts, as a process gets its environment at that moment. The prefix
    // comes first and so wins over entries of the same name in /usr/share, which stays for the
    // system's own data.
    extraEnvironment.insert(QStringLiteral("XDG_DATA_DIRS"),
                            prefix + QStringLiteral("/share:/usr/share"));
    const QString notes = File(QStringLiteral("opened.txt"));
    // Has to be in place before F1 is pressed, so that the help page goes to the notes and not to
    // a real browser.
    ChooseNotingBrowser(sandbox, notes);

    e2e::Program& started = Start(prefix + QStringLiteral("/bin/tessaron"));
    window = MainWindow(started, QStringLiteral("Untitled - Tessaron"));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(WaitForImage(Render(e2e::Document(100, {e2e::kWholeSet}))));
    // A desktop ties a window to its entry by this class, so the entry is checked against the
    // class the running window really has.
    EXPECT_TRUE(
        ReadFile(prefix + QStringLiteral("/share/applications/com.orvanta.Tessaron.desktop"))
            .contains(QStringLiteral("\nStartupWMClass=%1\n").arg(desktop->WindowClass(window))));
    // F1 opens the installed help pages; by then start-up is over.
    desktop->Key(QStringLiteral("F1"));
    EXPECT_TRUE(e2e::Eventually([&] {
        return ReadFile(notes).contains(QStringLiteral("share/tessaron/help/index.html"));
    })) << "F1 did not open the installed help";
    // The installed entry serves: no copy of it in the user's folders.
    const QStringList own = FilesUnder(sandbox.DataHome()).filter(QStringLiteral("essaron"));
    EXPECT_EQ(own.join(QLatin1Char(' ')).toStdString(), "");

    // The desktop opens a document with the installed entry and type.
    const QString path = File(QStringLiteral("Sea Horse.tsn"));
    // The space in the name shows that the path arrives as one argument all the way from xdg-open
    // to the program.
    testsupport::WriteBytes(path.toStdString(), e2e::Document(100, {e2e::kWholeSet}));
    Start(QStringLiteral("xdg-open"), {path});
    // The window belongs to a process that the desktop started, whose id is not known here, so 0
    // is passed and the caption identifies it.
    EXPECT_FALSE(desktop->WaitForWindow(0, QStringLiteral("Sea Horse.tsn - Tessaron")).isEmpty())
        << "xdg-open did not open the document in Tessaron";
}

// Builds the Debian package from the build's installation into folder, with cpack's extra
// arguments, and gives the package's path.
QString Pack(const QString& folder, const QStringList& extra,
             const QProcessEnvironment& environment) {
    // The extra arguments come last, after the configuration and the target folder. Packing gets
    // two minutes.
    const e2e::ToolResult packed = e2e::RunTool(
        QStringLiteral("cpack"),
        QStringList{QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    QStringLiteral(TESSARON_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                    folder} +
            extra,
        environment, {}, std::chrono::minutes(2));
    EXPECT_TRUE(packed.Ok()) << packed.out.toStdString() << packed.err.toStdString();
    // The path is put together from the version and not read from cpack's output, so it is
    // returned even if packing failed. Callers check that the file exists before they use it.
    return folder + QStringLiteral("/tessaron_" TESSARON_VERSION "_amd64.deb");
}

// Asked for a single field, dpkg-deb prints its value without the name but with a line end, which
// is why the Recommends check below expects "xdg-utils\n".
QString ControlField(const QString& deb, const char* field,
                     const QProcessEnvironment& environment) {
    return QString::fromUtf8(e2e::RunTool(QStringLiteral("dpkg-deb"),
                                          {QStringLiteral("-f"), deb, QLatin1String(field)},
                                          environment)
                                 .out);
}

// The package holds the installed files under the build's prefix, with its entry naming the
// program there (not the staging folder), and depends on the libraries the binaries use.
TEST_F(Installation, TheDebianPackageHoldsTheInstalledFilesAndTheirLibraries) {
    RequireTools(
        {QStringLiteral("cpack"), QStringLiteral("dpkg-deb"), QStringLiteral("dpkg-shlibdeps")});
    const QString deb = Pack(File(QStringLiteral("package")), {}, Environment());
    ASSERT_TRUE(QFileInfo::exists(deb));

    const QString depends = ControlField(deb, "Depends", Environment());
    // Looks for parts of the text, so version conditions and suffixes added to a library's name do
    // not matter.
    for (const char* library :
         {"libqt6widgets6", "libqt6network6", "libxcb1", "zlib1g", "qt6-qpa-plugins"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(library))) << library;
    }
    // Help and the web site open through xdg-open.
    EXPECT_EQ(ControlField(deb, "Recommends", Environment()), QStringLiteral("xdg-utils\n"));
    const QString unpacked = File(QStringLiteral("unpacked"));
    // Only extracts the files: nothing is installed on the machine and no maintainer script runs.
    ASSERT_TRUE(e2e::RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked},
                             Environment())
                    .Ok());
    const QString prefix = QStringLiteral(TESSARON_INSTALL_PREFIX);
    // The prefix is absolute, so joining the two gives the place inside the unpacked tree:
    // /usr/local would become unpacked/usr/local.
    const QStringList files = FilesUnder(unpacked + prefix);
    for (const QString& file :
         {QStringLiteral("bin/tessaron"),
          QStringLiteral("share/applications/com.orvanta.Tessaron.desktop"),
          QStringLiteral("share/mime/packages/com.orvanta.Tessaron.xml"),
          QStringLiteral("share/metainfo/com.orvanta.Tessaron.metainfo.xml"),
          QStringLiteral("share/man/man1/tessaron.1.gz"),
          QStringLiteral("share/doc/tessaron/copyright"),
          QStringLiteral("share/doc/tessaron/changelog.gz"),
          QStringLiteral("share/icons/hicolor/256x256/apps/com.orvanta.Tessaron.png")}) {
        EXPECT_TRUE(files.contains(file)) << file.toStdString();
    }
    // Searches the whole tree, not just the prefix, so that no record of the installation is
    // packed anywhere.
    EXPECT_EQ(FilesUnder(unpacked).filter(QStringLiteral("install_record")), QStringList());
    // Matches the complete line, including the prefix the package will really have. %f is left
    // alone by arg and stays for the desktop to fill in.
    EXPECT_TRUE(ReadFile(unpacked + prefix +
                         QStringLiteral("/share/applications/com.orvanta.Tessaron.desktop"))
                    .contains(QStringLiteral("\nExec=%1/bin/tessaron /dde %f\n").arg(prefix)));
}

// The package as Debian installs it, under /usr, passes Debian's own checker with nothing worse
// than its notes, and its programs are hardened and stripped as Debian's are.
TEST_F(Installation, TheDebianPackagePassesLintian) {
    RequireTools(
        {QStringLiteral("cpack"), QStringLiteral("dpkg-shlibdeps"), QStringLiteral("lintian")});
    // Overrides the prefix for this package only; the build's own configuration keeps the one it
    // was made with.
    const QString deb =
        Pack(File(QStringLiteral("package")),
             {QStringLiteral("-D"), QStringLiteral("CPACK_INSTALL_PREFIX=/usr")}, Environment());
    ASSERT_TRUE(QFileInfo::exists(deb));
    // The exit status reports errors and warnings only. The other two switches make lintian print
    // its milder tags as well, which the loop below needs.
    const e2e::ToolResult checked =
        e2e::RunTool(QStringLiteral("lintian"),
                     {QStringLiteral("-I"), QStringLiteral("--pedantic"),
                      QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb},
                     Environment(), {}, std::chrono::minutes(2));
    const std::string said = checked.out.toStdString();
    EXPECT_TRUE(checked.Ok()) << said << checked.err.toStdString();
    // The hardening and stripping tags can be milder than a warning and then leave the exit status
    // at success, so they are searched for in the text.
    for (const char* tag : {"E: ", "W: ", "hardening-no-bindnow", "hardening-no-relro",
                            "hardening-no-pie", "binary-has-unneeded-section"}) {
        EXPECT_EQ(said.find(tag), std::string::npos) << tag << " in\n" << said;
    }
}

// cmake takes a relative prefix from the caller's folder, and so does the script that runs it.
// A stand-in for cmake notes what the script asks of it.
TEST(InstallScript, TakesARelativePrefixFromTheCallersFolder) {
    const QTemporaryDir folder;
    const QString calls = folder.filePath(QStringLiteral("calls"));
    const QString cmake = folder.filePath(QStringLiteral("bin/cmake"));
    // Appends all its arguments as one line for each call, so both runs below end up in the same
    // file in order.
    testsupport::WriteScript(
        cmake, QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(calls).toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Put in front, so that this cmake is found before the system's; the rest of the path stays
    // for the other commands the script uses.
    environment.insert(QStringLiteral("PATH"), folder.filePath(QStringLiteral("bin")) + ':' +
                                                   environment.value(QStringLiteral("PATH")));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("pfx")},
          QStringList{QStringLiteral("--uninstall"), QStringLiteral("pfx")}}) {
        // The inner shell takes "sh" as its own name and the folder as its first argument, changes
        // there, drops it and becomes the install script with the remaining arguments. The script
        // thus starts with the temporary folder as its current one, which is what pfx must be
        // resolved against.
        const e2e::ToolResult ran = e2e::RunTool(
            QStringLiteral("sh"),
            QStringList{QStringLiteral("-c"), QStringLiteral("cd \"$1\" && shift && exec \"$@\""),
                        QStringLiteral("sh"), folder.path(),
                        QStringLiteral(TESSARON_SOURCE_DIR "/scripts/install.sh")} +
                arguments,
            environment);
        ASSERT_TRUE(ran.Ok()) << ran.err.toStdString();
    }
    const QString asked = ReadFile(calls);
    const QString prefix = folder.filePath(QStringLiteral("pfx"));
    // The line end after the prefix shows that nothing was added to it. The file may hold other
    // calls too, so it is searched and not compared as a whole.
    EXPECT_TRUE(asked.contains(QStringLiteral("--prefix ") + prefix + '\n')) << asked.toStdString();
    // The text after the prefix also checks that the definition comes directly before -P.
    EXPECT_TRUE(asked.contains(QStringLiteral("-DPREFIX=") + prefix + QStringLiteral(" -P ")))
        << asked.toStdString();
}

}  // namespace

/*
 * Runs the command-line renderer as a separate process and checks its exit code, its text and the
 * image files it leaves. A typical test writes a document into a temporary home, starts the
 * program through Run and reads the output back. The expected pixels come from calling
 * DrawMandelbrot directly for the same region, so the tests need no stored reference images. Exit
 * code 0 means success, 1 a file that could not be read or written, and 2 arguments that were
 * refused.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

#include <sys/stat.h>

#include "render/ColumnEngine.h"
#include "render/Renderer.h"
#include "support/ModelSupport.h"
#include "support/QtFiles.h"
#include "support/TestSupport.h"

namespace {

using testsupport::WriteFile;

// The program's own image of the region, as a 32-bit RGB image.
QImage ProgramImage(const CStackItem& region, int size,
                    std::int32_t iterations = kDefaultIterationLimit) {
    platform::Bitmap image(size, size);
    platform::BitmapSurface surface(image);
    platform::NoEscapeKeySource keys;
    ColumnEngine engine(2);
    std::unique_ptr<platform::Bitmap> cache;
    DrawMandelbrot(region, iterations, {size, size}, cache, surface, RenderServices{keys, engine});
    QImage result(size, size, QImage::Format_RGB32);
    // Rows are copied one by one, since the bitmap and the QImage each place their rows
    // themselves. At four bytes a pixel, a width of 121 copies 484 bytes a row.
    for (int y = 0; y < size; ++y) {
        std::memcpy(result.scanLine(y), image.Row(y), static_cast<std::size_t>(size) * 4);
    }
    return result;
}

// The bytes of a document file holding the regions, bottom first.
QByteArray DocumentBytes(std::int32_t resolution, const std::vector<CStackItem>& regions) {
    const modelsupport::Bytes bytes =
        modelsupport::DocumentBytes(resolution, static_cast<std::int32_t>(regions.size()), regions);
    // This constructor copies the bytes, so the result stays valid after the local buffer is gone.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

struct Outcome {
    int exitCode;
    QString errors;
    QString output;
};

class RenderCli : public testing::Test {
protected:
    QString Path(const QString& name) const { return home.filePath(name); }

    // Must lie under the folder that Run sets as XDG_CONFIG_HOME, or a test would write or look
    // for settings where the program does not.
    QString SettingsFile() const { return Path("config/Orvanta/Tessaron.conf"); }

    // Runs the renderer with a home of its own, so that no real setting is read or written; its
    // output goes to output when one is named.
    Outcome Run(const QStringList& arguments, const QString& output = {}) {
        QProcess process;
        if (!output.isEmpty()) {
            process.setStandardOutputFile(output);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", Path("config"));
        // Without these two a run cannot lean on the desktop session that the tests may be started
        // from.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(TESSARON_RENDER, arguments);
        // A failed start or a run of more than two minutes counts as a failure here. ASSERT_TRUE
        // would not compile, as it returns no value from a function that must return an Outcome.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()),
                QString::fromLocal8Bit(process.readAllStandardOutput())};
    }

    QTemporaryDir home;
};

TEST_F(RenderCli, WritesTheCurrentRegionAtTheDocumentsResolutionInEachFormat) {
    const CStackItem zoomed = modelsupport::Region(-0.78, -0.16, 0.08);
    // Regions go in bottom first, so the zoomed one is on top and current; the plain one below it
    // must not be drawn.
    WriteFile(Path("zoom.tsn"), DocumentBytes(121, {CStackItem{}, zoomed}));
    const QImage expected = ProgramImage(zoomed, 121);
    // The capitals in BMP check that the extension's case does not matter.
    for (const char* extension : {"png", "ppm", "BMP"}) {
        SCOPED_TRACE(extension);
        const QString output = Path(QString("zoom.") + extension);
        // Options may come first, and "--" ends them.
        const Outcome outcome = Run({"--threads", "3", "--", Path("zoom.tsn"), output});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        // QImage treats different pixel formats as unequal, so whatever format the file loads in
        // is first brought to that of the expected image.
        EXPECT_EQ(QImage(output).convertToFormat(QImage::Format_RGB32), expected);
    }
}

// The document's own limit, from its extension block, unless --iterations names another.
TEST_F(RenderCli, RendersAtTheDocumentsIterationLimitOrTheOneGiven) {
    const CStackItem valley = modelsupport::Region(-0.74364889, 0.13182091, 1e-5);
    QByteArray file = DocumentBytes(120, {valley});
    // Four letters, a length of 8 and an eight-byte value, both low byte first: 0xb8 0x0b is
    // 0x0bb8, or 3000. The explicit 16 is needed because the bytes hold zeros, at which a plain
    // string append would stop.
    file.append("ITER\x08\x00\x00\x00\xb8\x0b\x00\x00\x00\x00\x00\x00", 16);  // 3000
    WriteFile(Path("valley.tsn"), file);
    ASSERT_EQ(Run({Path("valley.tsn"), Path("kept.png")}).exitCode, 0);
    EXPECT_EQ(QImage(Path("kept.png")).convertToFormat(QImage::Format_RGB32),
              ProgramImage(valley, 120, 3000));
    ASSERT_EQ(Run({Path("valley.tsn"), Path("given.png"), "--iterations", "20000"}).exitCode, 0);
    EXPECT_EQ(QImage(Path("given.png")).convertToFormat(QImage::Format_RGB32),
              ProgramImage(valley, 120, 20000));
}

TEST_F(RenderCli, PngCompressionTradesFileSizeForTimeAndKeepsThePixels) {
    WriteFile(Path("set.tsn"), DocumentBytes(150, {CStackItem{}}));
    const QImage expected = ProgramImage(CStackItem{}, 150);
    qint64 bytes[2] = {};
    for (const int level : {0, 9}) {
        SCOPED_TRACE(level);
        const QString output = Path(QString("level%1.png").arg(level));
        const Outcome outcome =
            Run({Path("set.tsn"), output, "--png-compression", QString::number(level)});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        EXPECT_EQ(QImage(output).convertToFormat(QImage::Format_RGB32), expected);
        bytes[level == 0 ? 0 : 1] = QFileInfo(output).size();
    }
    // 150 by 150 pixels of three bytes make 67500 bytes, and level 0 stores them uncompressed with
    // PNG's own framing added, so the file must be larger.
    EXPECT_GT(bytes[0], 150 * 150 * 3);
    EXPECT_LT(bytes[1], bytes[0] / 4);
}

// It starts without a display and runs where no desktop libraries are installed.
TEST(RenderCliLinking, NeedsQtCoreButNoDesktopOrNetworkLibraries) {
    QProcess ldd;
    ldd.start("ldd", {TESSARON_RENDER});
    ASSERT_TRUE(ldd.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // Guards the checks below: had ldd printed nothing useful, each unwanted library would be
    // absent too and the test would pass for no reason.
    ASSERT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    for (const char* name : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6Network",
                             "libX11", "libxcb", "libGL"}) {
        EXPECT_FALSE(libraries.contains(name)) << name;
    }
}

TEST_F(RenderCli, AnEmptyDocumentKeepsTheResolutionSettingAndNoSettingIsWritten) {
    // A file of no bytes is accepted as an empty document, while the six-byte one in the bad input
    // test is refused.
    WriteFile(Path("empty.tsn"), {});
    ASSERT_EQ(Run({Path("empty.tsn"), Path("default.png")}).exitCode, 0);
    EXPECT_EQ(QImage(Path("default.png")).size(), QSize(100, 100));
    EXPECT_FALSE(QFile::exists(SettingsFile()));

    const QByteArray settings = "[Settings]\nResolution=150\n";
    WriteFile(SettingsFile(), settings);
    ASSERT_EQ(Run({Path("empty.tsn"), Path("set.png")}).exitCode, 0);
    EXPECT_EQ(QImage(Path("set.png")).convertToFormat(QImage::Format_RGB32),
              ProgramImage(CStackItem{}, 150));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), settings);
}

TEST_F(RenderCli, HelpAndVersionGoToStandardOutputAndRenderNothing) {
    // In the second list a.tsn does not exist, so the run succeeds only if --help is acted on
    // without needing the document.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{Path("a.tsn"), "--help", Path("a.png")}}) {
        const Outcome help = Run(arguments);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.errors, "");
        EXPECT_TRUE(help.output.startsWith("Usage: tessaron-render DOCUMENT OUTPUT"));
        for (const char* option :
             {"--iterations", "--threads", "--png-compression", "--help", "--version"}) {
            EXPECT_TRUE(help.output.contains(option)) << option;
        }
    }
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "tessaron-render " TESSARON_VERSION "\n");
    EXPECT_FALSE(QFile::exists(Path("a.png")));

    // Text that cannot be written, as on a full disk, is no success.
    if (QFile::exists("/dev/full")) {
        for (const char* option : {"--help", "--version"}) {
            // Opening /dev/full succeeds but each write fails for lack of space, so the program
            // must notice the failed write to return 1.
            const Outcome unwritten = Run({option}, "/dev/full");
            EXPECT_EQ(unwritten.exitCode, 1) << option;
            EXPECT_TRUE(unwritten.errors.startsWith("tessaron-render: ")) << option;
        }
    }
}

TEST_F(RenderCli, BadInputGetsAMessageNamingTheProblemAndNoOutput) {
    WriteFile(Path("short.tsn"), DocumentBytes(120, {}).left(6));
    WriteFile(Path("good.tsn"), DocumentBytes(100, {CStackItem{}}));
    // A named pipe must be refused at once, not waited on.
    ASSERT_EQ(::mkfifo(Path("pipe.tsn").toLocal8Bit().constData(), 0600), 0);
    // The message need only occur somewhere in the error text, so a case may give a whole sentence
    // or just the path or option at fault.
    struct Case {
        QStringList arguments;
        QString message;
        int exitCode;
    };
    // Some limits are tested one step outside: 99 and 1000001 against 100 to 1000000, and
    // compression 10 against the 9 accepted above.
    const Case cases[] = {
        {{Path("short.tsn"), Path("out.png")}, "Unexpected file format.", 1},
        {{Path("missing.tsn"), Path("out.png")}, Path("missing.tsn") + " was not found.", 1},
        {{Path("good.tsn"), Path("no/such/folder/out.png")}, Path("no/such/folder/out.png"), 1},
        {{Path("good.tsn"), Path("out.jpeg")}, Path("out.jpeg"), 1},
        {{Path("good.tsn")}, "Give one document and one output file.", 2},
        {{"--bogus", Path("good.tsn"), Path("out.png")},
         "tessaron-render: unknown option --bogus.\nTry tessaron-render --help",
         2},
        {{Path("good.tsn"), "-t", Path("out.png")}, "unknown option -t.", 2},
        {{Path("good.tsn"), Path("out.png"), "--threads", "many"}, "--threads", 2},
        {{Path("good.tsn"), Path("out.png"), "--threads", "100000"}, "--threads", 2},
        {{Path("good.tsn"), Path("out.png"), "--png-compression", "10"}, "--png-compression", 2},
        {{Path("good.tsn"), Path("out.png"), "--png-compression"}, "--png-compression", 2},
        {{Path("good.tsn"), Path("out.png"), "--iterations", "99"}, "from 100 to 1000000", 2},
        {{Path("good.tsn"), Path("out.png"), "--iterations", "1000001"}, "--iterations", 2},
        {{Path("pipe.tsn"), Path("out.png")}, "Access to " + Path("pipe.tsn") + " was denied.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.errors.contains(c.message)) << outcome.errors.toStdString();
        // The cases share one home, so an image left by one would also fail those after it.
        EXPECT_FALSE(QFile::exists(Path("out.png")));
        EXPECT_FALSE(QFile::exists(Path("out.jpeg")));
    }
}

// On a full disk each format leaves the old image byte for byte and says why, in the system's
// words.
TEST_F(RenderCli, AFullDiskKeepsTheOldImageAndNamesTheReason) {
    testsupport::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    // The document stays in the home and only the old images go on the small disk, so reading the
    // document does not depend on the space left there.
    WriteFile(Path("set.tsn"), DocumentBytes(200, {CStackItem{}}));
    // The old files must be written before Fill takes up the space. They need not be real images,
    // as only their bytes are compared.
    const QByteArray old(3000, 'x');
    for (const char* extension : {"png", "ppm", "bmp"}) {
        WriteFile(QString::fromStdString(disk.File(std::string("old.") + extension)), old);
    }
    disk.Fill();
    for (const char* extension : {"png", "ppm", "bmp"}) {
        SCOPED_TRACE(extension);
        const QString output = QString::fromStdString(disk.File(std::string("old.") + extension));
        const Outcome outcome = Run({Path("set.tsn"), output});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.errors.contains(output + ": No space left on device"))
            << outcome.errors.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
    }
}

}  // namespace

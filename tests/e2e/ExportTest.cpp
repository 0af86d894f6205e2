/*
 * Runs the program on a desktop, exports its image through the File menu and compares the exported
 * file byte for byte with what tessaron-render makes of the same document. Each test waits for the
 * expected image before it goes on to export, and builds its reference from document bytes, never
 * from the exported file. Export drives the menu and the file dialog, RenderedBytes makes the
 * reference, and Contents reads the result back. The export is written by another process, so the
 * comparisons with it are polled. The last test covers a failed write, where a message must appear
 * and no file may remain.
 */
#include <QDir>
#include <QFile>

#include "support/E2eTest.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

class ExportingTheImage : public E2eTest {
protected:
    // File > Export Image... answered with the path.
    void Export(const QString& path) {
        desktop->Key(QStringLiteral("alt+f"));
        desktop->Key(QStringLiteral("e"));
        AnswerFileDialog(QStringLiteral("Export Image"), path);
    }

    // What tessaron-render writes for the document.
    QByteArray RenderedBytes(const testsupport::Bytes& document, const QString& extension) {
        // Every call reuses the same names in the test's folder and overwrites them, so the result
        // is handed back as bytes and not as a path. Two references can then be held and compared
        // side by side.
        const QString input = File(QStringLiteral("rendered.tsn"));
        const QString output = File(QStringLiteral("rendered.") + extension);
        testsupport::WriteBytes(input.toStdString(), document);
        const e2e::ToolResult rendered =
            e2e::RunTool(QStringLiteral(TESSARON_RENDER), {input, output}, Environment());
        EXPECT_TRUE(rendered.Ok()) << rendered.err.toStdString();
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Gives an empty array while the file cannot be opened, so a poll can begin before the export has
// created it. A reference it is compared with must therefore not be empty itself.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each format by its extension, byte for byte what tessaron-render writes for the document.
TEST_F(ExportingTheImage, WritesWhatTheRendererWritesInEachFormat) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const std::optional<QRect> outline = DragSquare(origin, whole, QPoint(20, 30), QPoint(60, 64));
    ASSERT_TRUE(outline);
    desktop->Key(QStringLiteral("F2"));
    // Turns the dragged outline from pixels into the plane: 100 pixels span 2.5, starting at -2.0
    // across and -1.25 down. A left edge at pixel 20 gives 20 * 2.5 / 100 - 2.0 = -1.5, a top edge
    // at 30 gives -0.5, and a width of 40 gives a side of 1.0.
    const CStackItem zoomed =
        modelsupport::Region((outline->left() * 2.5) / 100 - 2.0,
                             (outline->top() * 2.5) / 100 - 1.25, ((outline->width()) * 2.5) / 100);
    const testsupport::Bytes document = Document(100, {kWholeSet, zoomed});
    ASSERT_EQ(WaitForImage(Render(document)), origin);
    for (const char* extension : {"png", "bmp", "ppm"}) {
        SCOPED_TRACE(extension);
        const QString path = File(QStringLiteral("exported.") + QLatin1String(extension));
        Export(path);
        const QByteArray expected = RenderedBytes(document, QLatin1String(extension));
        // Without this, an empty reference would equal the empty result for a file that does not
        // exist yet, and the poll below would pass at once.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(e2e::Eventually([&] { return Contents(path) == expected; }))
            << "the exported file differs from tessaron-render's";
    }
}

// A document's own iteration limit, from its extension block, is the export's as it is
// tessaron-render's.
TEST_F(ExportingTheImage, ExportsAtTheDocumentsIterationLimit) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    testsupport::Bytes deep =
        Document(200, {kWholeSet, modelsupport::Region(-0.7475, 0.0975, 0.005)});
    for (const char byte : {'I', 'T', 'E', 'R'}) {
        deep.push_back(static_cast<std::uint8_t>(byte));
    }
    for (const std::int32_t word : {8, 5000, 0}) {  // the length, the limit, no flags
        // Writes each word with its lowest byte first, whatever the machine's own order: 5000 is
        // 0x1388 and becomes 88 13 00 00. The length of 8 counts the two words after it, the limit
        // and the flags.
        for (int i = 0; i < 4; ++i) {
            deep.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
    }
    const QString path = File(QStringLiteral("deep.tsn"));
    testsupport::WriteBytes(path.toStdString(), deep);
    desktop->Key(QStringLiteral("ctrl+o"));
    AnswerFileDialog(QStringLiteral("Open"), path);
    ASSERT_EQ(WaitForImage(Render(deep)), origin);
    const QString exported = File(QStringLiteral("deep.png"));
    Export(exported);
    const QByteArray expected = RenderedBytes(deep, QStringLiteral("png"));
    // Guards the test itself: if the region looked the same without the extension block, the
    // comparison below could not tell which limit the export used.
    EXPECT_NE(
        expected,
        RenderedBytes(Document(200, {kWholeSet, modelsupport::Region(-0.7475, 0.0975, 0.005)}),
                      QStringLiteral("png")))
        << "the limit makes no difference to this region";
    EXPECT_TRUE(e2e::Eventually([&] { return Contents(exported) == expected; }))
        << "the export did not draw at the document's limit";
}

// Esc stops the drawing on the screen, not the export: the file holds the whole image.
TEST_F(ExportingTheImage, ExportsTheWholeImageAfterEscStoppedTheDrawing) {
    RequireTools({QStringLiteral("xclip")});
    // On one processor the drawing lasts long enough to be caught while it runs.
    const QPoint origin = StartWithTheWholeSet(
        {QStringLiteral("taskset"), QStringLiteral("-c"), QString::number(e2e::FirstProcessor())});
    ASSERT_FALSE(HasFailure());
    const testsupport::Bytes slow =
        Document(2000, {kWholeSet, modelsupport::Region(-0.3, -0.2, 0.2)});
    const QImage full = Render(slow);
    const QString path = File(QStringLiteral("slow.tsn"));
    testsupport::WriteBytes(path.toStdString(), slow);
    // Once the first columns show, the program is stopped so that the key comes inside the
    // drawing however fast the machine; a drawing that ended first is drawn again.
    std::optional<int> drawn;
    // Tries again only while the copy shows every column, which means the drawing ended before Esc
    // arrived. A count of 700 out of 2000 ends the loop; a count of 2000 starts another attempt,
    // up to five.
    for (int attempt = 0; attempt < 5 && (!drawn || *drawn == full.width()); ++attempt) {
        // Taken before Ctrl+C, so that the wait below can tell the new copy from what the
        // clipboard held earlier.
        const QByteArray before = ClipboardStamp();
        desktop->Key(QStringLiteral("ctrl+o"));
        AnswerFileDialog(QStringLiteral("Open"), path);
        ASSERT_TRUE(e2e::Eventually(
            [&] {
                const QImage corner = x->Grab(QRect(origin, QSize(4, 4)));
                return e2e::CountDifferences(corner, full.copy(0, 0, 4, 4)) == 0;
            },
            e2e::kPatience, std::chrono::milliseconds(1)))
            << "the drawing never began";
        // The key is sent while the process is stopped, so no column can be drawn between seeing
        // the corner and pressing Esc. The program meets the key once it resumes.
        ASSERT_TRUE(program->Suspend());
        desktop->Key(QStringLiteral("Escape"));
        program->Resume();
        desktop->Key(QStringLiteral("ctrl+c"));
        drawn = e2e::RenderedColumns(WaitForClipboardImage(full.size(), before), full);
        ASSERT_TRUE(drawn) << "the copy is not the image's first columns";
    }
    ASSERT_LT(*drawn, full.width()) << "Esc never stopped the drawing";

    const QString exported = File(QStringLiteral("slow.png"));
    Export(exported);
    const QByteArray expected = RenderedBytes(slow, QStringLiteral("png"));
    EXPECT_TRUE(e2e::Eventually([&] { return Contents(exported) == expected; }))
        << "the exported file is not the whole image";
}

// A full disk leaves no file and shows the system's reason.
TEST_F(ExportingTheImage, AFullDiskGetsTheSystemsReasonAndLeavesNoFile) {
    testsupport::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    disk.Fill();
    const QString path = QString::fromStdString(disk.File("full.bmp"));
    Export(path);
    const QString message = desktop->WaitForWindow(program->Pid(), QStringLiteral("Tessaron"));
    ASSERT_FALSE(message.isEmpty()) << "no message";
    // The message must name the full path as well as the system's reason.
    EXPECT_TRUE(
        WaitForText(message, QStringLiteral("Cannot write %1: No space left on device").arg(path)));
    // The message must have the focus for Return to reach it, and it has to go before the main
    // window is compared below.
    desktop->Focus(message);
    desktop->Key(QStringLiteral("Return"));
    // Hidden files are listed because the filler's name starts with a dot. The same flag would
    // reveal a partly written file left under a hidden name.
    EXPECT_EQ(QDir(QString::fromStdString(disk.Path().string()))
                  .entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral(".filler")});
    EXPECT_EQ(origin, WaitForImage(whole));
}

}  // namespace

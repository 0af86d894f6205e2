/*
 * Prepares a private X server and sandbox for each scenario, starts programs in them, and judges
 * the outcome by the pixels on the screen and the clipboard's content. SetUp makes the server
 * before the desktop, because Environment reads the display from it. A program's environment is
 * built when it starts, so StartPrinter and changes to extraEnvironment must come before Start.
 * StartWithTheWholeSet fills program, window and whole; AnswerFileDialog relies on the first two.
 */
#include "E2eTest.h"

#include <QFile>

#include <unistd.h>
#include <thread>

namespace e2e {

testsupport::Bytes Document(int resolution, const std::vector<CStackItem>& regions) {
    return modelsupport::DocumentBytes(resolution, static_cast<std::int32_t>(regions.size()),
                                       regions);
}

void E2eTest::SetUp() {
    RequireTools({QStringLiteral("Xvfb"), QStringLiteral("xdotool")});
    // GTEST_SKIP inside RequireTools leaves that function alone, so its caller has to look and
    // return itself.
    if (IsSkipped()) {
        return;
    }
    x = std::make_unique<XServer>(screenSize);
    // A failed assertion returns from SetUp here and desktop stays null.
    ASSERT_TRUE(x->Failure().isEmpty()) << x->Failure().toStdString();
    desktop = std::make_unique<Desktop>(Environment());
}

void E2eTest::RequireTools(const QStringList& tools) {
    const QString missing = MissingTools(tools);
    if (!missing.isEmpty()) {
        GTEST_SKIP() << "End-to-end scenario skipped: this machine lacks " << missing.toStdString()
                     << " (scripts/run-tests.sh installs it)";
    }
}

void E2eTest::StartPrinter() {
    RequireTools({QStringLiteral("cupsd"), QStringLiteral("lpadmin"), QStringLiteral("lpstat"),
                  QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm")});
    if (IsSkipped()) {
        return;
    }
    // Checked after the tools, so that a machine lacking both is told about the tools first.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "Printing scenario skipped: the PDF printer needs root";
    }
    printer = std::make_unique<TestPrinter>(File(QStringLiteral("printer")));
    ASSERT_TRUE(printer->Failure().isEmpty()) << printer->Failure().toStdString();
}

QProcessEnvironment E2eTest::Environment() const {
    QProcessEnvironment environment = sandbox.Environment(x->Display());
    // Without a printer of its own the program sees none, not the machine's.
    environment.insert(QStringLiteral("CUPS_SERVER"), File(QStringLiteral("no-printer.sock")));
    // A later insert replaces an earlier value of the same name: the printer's settings go over
    // the sandbox's, and extraEnvironment has the last word.
    if (printer) {
        printer->AddTo(environment);
    }
    environment.insert(extraEnvironment);
    return environment;
}

Program& E2eTest::Start(const QString& executable, const QStringList& arguments) {
    // The vector holds pointers, so the reference returned stays valid when later programs make it
    // grow.
    programs.push_back(std::make_unique<Program>(executable, arguments, Environment()));
    return *programs.back();
}

QPoint E2eTest::StartWithTheWholeSet(const QStringList& launcher) {
    // A launcher of {"env", "A=1"} runs env with the arguments A=1 and the program's path.
    program = launcher.isEmpty()
                  ? &StartTessaron()
                  : &Start(launcher.front(), launcher.mid(1) << QStringLiteral(TESSARON_PROGRAM));
    window = MainWindow(*program, QStringLiteral("Untitled - Tessaron"));
    // ASSERT needs a function returning void, so these are EXPECT: after a failure the function
    // goes on and may return (0, 0), with the test already marked failed.
    EXPECT_FALSE(window.isEmpty()) << program->Output().toStdString();
    whole = Render(Document(100, {kWholeSet}));
    const std::optional<QPoint> origin = WaitForImage(whole);
    EXPECT_TRUE(origin.has_value()) << "the whole set never showed";
    return origin.value_or(QPoint());
}

void E2eTest::AnswerFileDialog(const QString& title, const QString& path) {
    const QString dialog = desktop->WaitForWindow(program->Pid(), title);
    ASSERT_FALSE(dialog.isEmpty()) << "no " << title.toStdString() << " dialog";
    desktop->Focus(dialog);
    // Selects what the name field holds, so that the typed path replaces it.
    desktop->Key(QStringLiteral("ctrl+a"));
    desktop->Type(path);
    desktop->Key(QStringLiteral("Return"));
    // The dialog must be gone before the main window gets the focus, or the keys that follow could
    // meet a dialog still open.
    ASSERT_TRUE(Eventually([&] { return !desktop->FindWindow(program->Pid(), title); }));
    desktop->Focus(window);
}

QString E2eTest::MainWindow(const Program& owner, const QString& title) {
    const QString found = desktop->WaitForWindow(owner.Pid(), title);
    if (!found.isEmpty()) {
        desktop->Focus(found);
    }
    return found;
}

// Each call overwrites the same two files; the image returned is in memory and does not depend on
// them. RGB32 has no transparency, so Locate has to match every pixel.
QImage E2eTest::Render(const testsupport::Bytes& document) {
    const QString input = File(QStringLiteral("reference.tsn"));
    const QString output = File(QStringLiteral("reference.png"));
    testsupport::WriteBytes(input.toStdString(), document);
    const ToolResult rendered =
        RunTool(QStringLiteral(TESSARON_RENDER), {input, output}, Environment());
    EXPECT_TRUE(rendered.Ok()) << rendered.err.toStdString();
    return QImage(output).convertToFormat(QImage::Format_RGB32);
}

std::optional<QPoint> E2eTest::WaitForImage(const QImage& image) {
    std::optional<QPoint> origin;
    Eventually([&] {
        origin = Locate(x->GrabScreen(), image);
        return origin.has_value();
    });
    return origin;
}

std::optional<QRect> E2eTest::DragSquare(QPoint origin, const QImage& image, QPoint from,
                                         QPoint to) {
    // From (10, 10) to (50, 40) the longer way is 40, so the outline is 39 by 39 pixels and its
    // last column and row are 48.
    const int side = std::max(to.x() - from.x(), to.y() - from.y());
    const QRect outline(from, QSize(side - 1, side - 1));
    // A press repaints at once and handles the events queued behind it first, so a burst of
    // events would lose its moves: a person pauses, and a slower person tries again.
    for (const auto pause : {50ms, 200ms, 800ms}) {
        desktop->MoveTo(origin + from);
        desktop->Press();
        std::this_thread::sleep_for(pause);
        // The stop halfway gives the program a move between the press and the end point.
        desktop->MoveTo(origin + (from + to) / 2);
        std::this_thread::sleep_for(pause);
        desktop->MoveTo(origin + to);
        std::this_thread::sleep_for(pause);
        desktop->Release();
        // Two seconds for the outline to show; otherwise the whole drag is made again with longer
        // pauses.
        const bool shown = Eventually(
            [&] { return ShowsOutline(x->Grab(QRect(origin, image.size())), image, outline); }, 2s);
        if (shown) {
            return outline;
        }
    }
    return std::nullopt;
}

bool E2eTest::WaitForText(const QString& shown, const QString& text) {
    const QImage drawn = TextImage(text);
    // The geometry is asked for at each try, so a window that resizes meanwhile is still grabbed
    // whole.
    return Eventually([&] {
        return Locate(x->GrabWindow(shown, desktop->Geometry(shown).size()), drawn).has_value();
    });
}

QByteArray E2eTest::ClipboardStamp() {
    // TIMESTAMP is the selection target that tells when the owner took the clipboard. A failed
    // read, as with no owner, gives an empty stamp.
    const ToolResult read =
        RunTool(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                 QStringLiteral("-t"), QStringLiteral("TIMESTAMP")},
                Environment(), {}, 5s);
    return read.Ok() ? read.out : QByteArray();
}

QImage E2eTest::WaitForClipboardImage(QSize size, const QByteArray& before) {
    QImage image;
    Eventually([&] {
        const QByteArray stamp = ClipboardStamp();
        // The stamp in before has to be read ahead of the copy; an equal one means the old content
        // is still there. With the default empty one, any readable stamp will do.
        if (stamp.isEmpty() || stamp == before) {
            return false;
        }
        const ToolResult read =
            RunTool(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                     QStringLiteral("-o"), QStringLiteral("-t"), QStringLiteral("image/png")},
                    Environment(), {}, 5s);
        // Data that is not a PNG gives a null image, whose size does not match, so the wait goes
        // on.
        image = QImage::fromData(read.out, "PNG").convertToFormat(QImage::Format_RGB32);
        return read.Ok() && image.size() == size;
    });
    // After a timeout this is the last image read, perhaps null or of another size, so the caller
    // must check it.
    return image;
}

}  // namespace e2e

#include <QFile>
#include <QTransform>

#include "support/E2eTest.h"
#include "support/ModelSupport.h"

namespace {

using namespace std::chrono_literals;

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

// A region whose edges take a colour everywhere, so that the printed image's bounds show on
// the white page.
const CStackItem kValley = modelsupport::Region(-0.8, -0.2, 0.2);

// Pages are laid out in the queue's 1200 dots an inch and read back at 300 pixels an inch.
constexpr double kDotsPerPixel = 1200.0 / 300.0;

// A sheet by its size in points, upright, and the factor a 100 x 100 image takes on it: its
// printable area, the paper less 10-point margins, in dots, divided by 100. A landscape page
// comes out on the upright sheet turned a quarter turn anticlockwise.
struct Paper {
    const char* name;
    QSizeF points;
    int factor;
    bool landscape = false;
};
const Paper kA4{"A4", {595, 842}, 95};

// One page of that paper holding the image scaled up by that whole factor, every image pixel
// in its own colour: N f + 1 dots across, the last column repeated one dot further.
void ExpectPrintedImage(const QString& pdf, const QString& workFolder, const QImage& image,
                        const Paper& paper) {
    const e2e::PrintedPage printed = e2e::ReadPdf(pdf, workFolder, 300);
    EXPECT_EQ(printed.pages, 1);
    EXPECT_NEAR(printed.points.width(), paper.points.width(), 1.5) << "not on " << paper.name;
    EXPECT_NEAR(printed.points.height(), paper.points.height(), 1.5) << "not on " << paper.name;
    const std::optional<QRect> bounds = e2e::InkBounds(printed.firstPage);
    ASSERT_TRUE(bounds) << "the page is blank";
    EXPECT_LE(std::abs(bounds->width() - bounds->height()), 1) << "the image is not square";
    const double factor = (bounds->width() * kDotsPerPixel - 1) / image.width();
    EXPECT_NEAR(factor, paper.factor, 0.1) << "not the whole factor for " << paper.name;
    const QImage shown = paper.landscape ? image.transformed(QTransform().rotate(-90)) : image;
    EXPECT_EQ(e2e::MisprintedPixels(printed.firstPage, *bounds, shown), 0);
}

// The one file printed since the last one was checked holds that page; it is then removed.
void ExpectNextPrintedImage(const e2e::TestPrinter& printer, const QString& workFolder,
                            const QImage& image, const Paper& paper) {
    const QStringList files = printer.WaitForPrintedFiles();
    ASSERT_EQ(files.size(), 1);
    ExpectPrintedImage(files.front(), workFolder, image, paper);
    QFile::remove(files.front());
}

class Printing : public E2eTest {
protected:
    // Sets up the PDF printer and the valley's document; false where the scenario cannot go on.
    bool PrepareTheValley() {
        StartPrinter();
        if (IsSkipped() || HasFailure()) {
            return false;
        }
        const testsupport::Bytes valley = Document(100, {kWholeSet, kValley});
        valleyImage = Render(valley);
        valleyPath = File(QStringLiteral("valley.tsn"));
        testsupport::WriteBytes(valleyPath.toStdString(), valley);
        return true;
    }

    // Starts the program and opens the valley's document through File > Open.
    void OpenTheValley() {
        StartWithTheWholeSet();
        ASSERT_FALSE(HasFailure());
        desktop->Key(QStringLiteral("ctrl+o"));
        AnswerFileDialog(QStringLiteral("Open"), valleyPath);
        ASSERT_TRUE(WaitForImage(valleyImage));
    }

    QImage valleyImage;
    QString valleyPath;
};

TEST_F(Printing, ThePrintDialogPrintsOnePageOfTheImageScaledUp) {
    if (!PrepareTheValley()) {
        return;
    }
    OpenTheValley();
    ASSERT_FALSE(HasFailure());

    desktop->Key(QStringLiteral("ctrl+p"));
    const QString dialog = desktop->WaitForWindow(program->Pid(), QStringLiteral("Print"));
    ASSERT_FALSE(dialog.isEmpty()) << "no print dialog";
    desktop->Focus(dialog);
    desktop->Key(QStringLiteral("Return"));
    ExpectNextPrintedImage(*printer, File(QString()), valleyImage, kA4);
}

// Print Setup's paper and orientation hold through the print dialog, from the menu and from the
// preview alike: the page printed is the page previewed.
TEST_F(Printing, ThePaperChosenInPrintSetupIsThePaperPrinted) {
    if (!PrepareTheValley()) {
        return;
    }
    OpenTheValley();
    ASSERT_FALSE(HasFailure());

    desktop->Key(QStringLiteral("alt+f"));
    desktop->Key(QStringLiteral("r"));
    const QString setup = desktop->WaitForWindow(program->Pid(), QStringLiteral("Print Setup"));
    ASSERT_FALSE(setup.isEmpty()) << "no Print Setup dialog";
    desktop->Focus(setup);
    desktop->Key(QStringLiteral("alt+z"));
    desktop->Type(QStringLiteral("A5"));
    // Onto Portrait, then down to Landscape: the arrow checks it at once, where its mnemonic
    // would click it only a moment later.
    desktop->Key(QStringLiteral("Tab"));
    desktop->Key(QStringLiteral("Down"));
    desktop->Key(QStringLiteral("Return"));
    ASSERT_TRUE(e2e::Eventually(
        [&] { return !desktop->FindWindow(program->Pid(), QStringLiteral("Print Setup")); }));
    const Paper a5Landscape{"A5, landscape", {421, 595}, 66, true};

    const auto printThroughTheDialog = [&] {
        const QString dialog = desktop->WaitForWindow(program->Pid(), QStringLiteral("Print"));
        ASSERT_FALSE(dialog.isEmpty()) << "no print dialog";
        desktop->Focus(dialog);
        desktop->Key(QStringLiteral("Return"));
        ExpectNextPrintedImage(*printer, File(QString()), valleyImage, a5Landscape);
    };
    desktop->Focus(window);
    desktop->Key(QStringLiteral("ctrl+p"));
    printThroughTheDialog();
    desktop->Focus(window);
    desktop->Key(QStringLiteral("alt+f"));
    desktop->Key(QStringLiteral("v"));
    ASSERT_TRUE(e2e::Eventually([&] { return !e2e::Locate(x->GrabScreen(), valleyImage); }))
        << "no preview in place of the image";
    // Print is the preview bar's first button, at the window's top left; a click that comes
    // before the bar is ready is made again.
    ASSERT_TRUE(e2e::Eventually([&] {
        desktop->MoveTo(desktop->Geometry(window).topLeft() + QPoint(20, 14));
        desktop->Press();
        desktop->Release();
        return e2e::Eventually(
            [&] {
                return desktop->FindWindow(program->Pid(), QStringLiteral("Print")).has_value();
            },
            2s);
    })) << "the preview's Print showed no print dialog";
    printThroughTheDialog();
}

TEST_F(Printing, SlashPPrintsOnePageOnTheDefaultPrinterWithoutAWindowAndEnds) {
    if (!PrepareTheValley()) {
        return;
    }

    e2e::Program& printing = StartTessaron({QStringLiteral("/p"), valleyPath});
    ASSERT_TRUE(printing.WaitForExit()) << "the program did not end after printing";
    EXPECT_EQ(printing.ExitCode(), 0) << printing.Output().toStdString();
    ExpectNextPrintedImage(*printer, File(QString()), valleyImage, kA4);
}

// With no paper chosen, /p and /pt lay the page out on the queue's default paper, so that the
// queue prints it as it is and the factor stays whole.
TEST_F(Printing, DirectPrintingLaysThePageOutOnTheQueuesDefaultPaper) {
    if (!PrepareTheValley()) {
        return;
    }
    const QStringList direct{QStringLiteral("/p"), valleyPath};
    const QStringList named{QStringLiteral("/pt"), valleyPath, printer->Queue(),
                            QStringLiteral("driver"), QStringLiteral("port")};
    for (const Paper& paper : {Paper{"A5", {421, 595}, 66}, Paper{"Letter", {612, 792}, 98},
                               Paper{"Custom.144x144", {144, 144}, 20}}) {
        SCOPED_TRACE(paper.name);
        ASSERT_TRUE(printer->SetDefaultPaper(QString::fromLatin1(paper.name)));
        for (const QStringList& arguments : {direct, named}) {
            SCOPED_TRACE(arguments.front().toStdString());
            e2e::Program& printing = StartTessaron(arguments);
            ASSERT_TRUE(printing.WaitForExit()) << "the program did not end after printing";
            EXPECT_EQ(printing.ExitCode(), 0) << printing.Output().toStdString();
            ExpectNextPrintedImage(*printer, File(QString()), valleyImage, paper);
        }
    }
}

}  // namespace

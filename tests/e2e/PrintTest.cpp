#include "model/ModelSupport.h"
#include "support/E2eTest.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

using Printing = E2eTest;

// A region whose edges take a colour everywhere, so that the printed image's bounds show on
// the white page.
const CStackItem kValley = modelsupport::Region(-0.8, -0.2, 0.2);

// One page holding the image scaled up as far as the page allows, every image pixel in its
// own colour.
void ExpectPrintedImage(const QString& pdf, const QString& workFolder, const QImage& image) {
    const e2e::PrintedPage printed = e2e::ReadPdf(pdf, workFolder);
    EXPECT_EQ(printed.pages, 1);
    const std::optional<QRect> bounds = e2e::InkBounds(printed.firstPage);
    ASSERT_TRUE(bounds) << "the page is blank";
    EXPECT_LE(std::abs(bounds->width() - bounds->height()), 1) << "the image is not square";
    EXPECT_GT(bounds->width(), printed.firstPage.width() * 8 / 10) << "the image is not scaled up";
    EXPECT_EQ(e2e::MisprintedPixels(printed.firstPage, *bounds, image), 0);
}

TEST_F(Printing, ThePrintDialogPrintsOnePageOfTheImageScaledUp) {
    StartPrinter();
    if (IsSkipped() || HasFailure()) {
        return;
    }
    const testsupport::Bytes valley = Document(100, {kWholeSet, kValley});
    const QImage image = Render(valley);
    const QString path = File(QStringLiteral("valley.tsn"));
    testsupport::WriteBytes(path.toStdString(), valley);
    StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    desktop->Key(QStringLiteral("ctrl+o"));
    AnswerFileDialog(QStringLiteral("Open"), path);
    ASSERT_TRUE(WaitForImage(image));

    desktop->Key(QStringLiteral("ctrl+p"));
    const QString dialog = desktop->WaitForWindow(program->Pid(), QStringLiteral("Print"));
    ASSERT_FALSE(dialog.isEmpty()) << "no print dialog";
    desktop->Focus(dialog);
    desktop->Key(QStringLiteral("Return"));
    const QStringList files = printer->WaitForPrintedFiles();
    ASSERT_EQ(files.size(), 1);
    ExpectPrintedImage(files.front(), File(QString()), image);
}

TEST_F(Printing, SlashPPrintsOnePageOnTheDefaultPrinterWithoutAWindowAndEnds) {
    StartPrinter();
    if (IsSkipped() || HasFailure()) {
        return;
    }
    const testsupport::Bytes valley = Document(100, {kWholeSet, kValley});
    const QString path = File(QStringLiteral("valley.tsn"));
    testsupport::WriteBytes(path.toStdString(), valley);

    e2e::Program& printing = StartTessaron({QStringLiteral("/p"), path});
    ASSERT_TRUE(printing.WaitForExit()) << "the program did not end after printing";
    EXPECT_EQ(printing.ExitCode(), 0) << printing.Output().toStdString();
    const QStringList files = printer->WaitForPrintedFiles();
    ASSERT_EQ(files.size(), 1);
    ExpectPrintedImage(files.front(), File(QString()), Render(valley));
}

}  // namespace

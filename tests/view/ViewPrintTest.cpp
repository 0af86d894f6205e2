/*
 * Tests printing and print preview of the view with printers that write PDF files to a temporary
 * folder. Printed output is judged in two ways: by scanning the PDF's bytes for its pages and
 * images, or by letting the view draw on a QImage and comparing pixels. The preview is worked
 * through its toolbar actions and keys, and its host records when it is shown and ended. Since
 * tests print to one file, its absence has to be checked before a later command writes it.
 */
#include <QAction>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <regex>

#include "ViewSupport.h"
#include "platform/printing/PrinterSurface.h"
#include "support/PreviewParts.h"
#include "support/QtWait.h"

namespace {

using platform::Rect;
using viewsupport::ViewTest;

struct PdfFacts {
    bool exists = false;
    int pages = 0;
    bool hasLossyImage = false;
    int widestImage = 0;  // in image pixels: the image is not scaled before it is stored
};

// Searches the raw bytes as text instead of parsing the PDF, which relies on the page and image
// dictionaries being stored uncompressed.
PdfFacts ReadPdf(const std::string& path) {
    PdfFacts facts;
    facts.exists = std::filesystem::exists(path);
    const testsupport::Bytes bytes = testsupport::ReadBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise
    // count as one page more.
    const std::regex page(R"(/Type\s*/Page\b(?!s))");
    facts.pages = static_cast<int>(std::distance(
        std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()));
    // DCTDecode is PDF's name for JPEG data, so finding it means that an image was stored with
    // loss.
    facts.hasLossyImage = text.find("/DCTDecode") != std::string::npos;
    const std::regex image(R"(/Width (\d+)\s*/Height )");
    // A file may hold several images; the largest width found is kept, and 0 stays if there is
    // none.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image);
         it != std::sregex_iterator(); ++it) {
        facts.widestImage = std::max(facts.widestImage, std::stoi((*it)[1].str()));
    }
    return facts;
}

class ViewPrinting : public ViewTest {};

TEST_F(ViewPrinting, PrintAsksTheDialogForOnePageAndWritesOneLosslessPage) {
    ShowAndPaint();
    // A copy, so that the last check would notice printing altering the cached image in place.
    const platform::Bitmap cache = *view.GetCachedImage();
    view.Printing().OnFilePrint();
    EXPECT_EQ(printers.dialogs, 1);
    EXPECT_EQ(printers.dialogPages, std::make_pair(1, 1));
    EXPECT_EQ(printers.dialogJobName, "Untitled");
    const PdfFacts pdf = ReadPdf(printers.file);
    EXPECT_TRUE(pdf.exists);
    EXPECT_EQ(pdf.pages, 1);
    // The document's resolution is 100, so the picture is stored at its own size and left to the
    // page to scale.
    EXPECT_EQ(pdf.widestImage, 100);
    EXPECT_FALSE(pdf.hasLossyImage);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(*view.GetCachedImage(), cache);
}

TEST_F(ViewPrinting, CancelledDialogPrintsNothingAndDirectPrintingAsksNothing) {
    printers.accept = false;
    view.Printing().OnFilePrint();
    EXPECT_FALSE(std::filesystem::exists(printers.file));
    view.Printing().OnFilePrintDirect();
    // Still the one dialog of the cancelled print: direct printing wrote its page without asking,
    // although the dialog is set to refuse.
    EXPECT_EQ(printers.dialogs, 1);
    EXPECT_EQ(ReadPdf(printers.file).pages, 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewPrinting, WithoutAPrinterTheUserIsTold) {
    printers.installed = false;
    view.Printing().OnFilePrint();
    view.Printing().OnFilePrintDirect();
    EXPECT_EQ(printers.dialogs, 0);
    // One message for each of the two commands.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_NE(prompts.messages[0].find("printer"), std::string::npos);
}

TEST_F(ViewPrinting, APageShowsTheImageScaledByTheLargestWholeFactorWithoutTheOutline) {
    ShowAndPaint();
    // A selection is needed for the outline to be missing from the page; without one the test
    // would prove nothing about it.
    Drag({10, 20}, {60, 40});
    ASSERT_TRUE(view.GetSelection().IsValid());
    QImage page(350, 330, QImage::Format_RGB32);
    page.fill(Qt::black);
    {
        // The block ends the painter before the page's pixels are read.
        QPainter painter(&page);
        platform::PrinterSurface surface(painter, platform::Size{350, 330});
        view.OnPrint(surface);
    }
    const platform::Bitmap& cache = *view.GetCachedImage();
    for (int y = 0; y < 301; ++y) {
        for (int x = 0; x < 301; ++x) {
            // 350 / 100 and 330 / 100 both give a whole factor of 3. Pixel 299 falls on image
            // column 99, and pixel 300, which would give 100, is held at 99: the last column and
            // row are one pixel wider, and the paper begins at 301.
            const int u = std::min(x / 3, 99), v = std::min(y / 3, 99);
            ASSERT_EQ(page.pixel(x, y), cache.Row(v)[u]) << x << "," << y;
        }
    }
    EXPECT_EQ(page.pixel(301, 0), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(0, 301), qRgb(0, 0, 0));
}

TEST_F(ViewPrinting, PreviewTakesOverWithOnePageAndEndsBackInTheView) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    view.Printing().OnFilePrintPreview();
    EXPECT_EQ(view.GetSelection().Edges(), Rect{});
    platform::PreviewPanel* panel = view.Printing().Preview();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(previewHost.shown, panel);
    EXPECT_EQ(panel->PagesSideBySide(), 1);
    // The page count is filled in after the preview opens, so it is waited for.
    ASSERT_EVENTUALLY((Pages(*panel).pageCount()) == (1));
    EXPECT_FALSE(NextPageAction(*panel).isEnabled());
    EXPECT_FALSE(PrevPageAction(*panel).isEnabled());
    // The text names what the next press will do, not the present state, and so it changes with
    // each press.
    EXPECT_EQ(PageCountAction(*panel).text(), "&Two Page");
    PageCountAction(*panel).trigger();
    EXPECT_EQ(panel->PagesSideBySide(), 2);
    EXPECT_EQ(PageCountAction(*panel).text(), "&One Page");

    // Opening the preview already emptied the first selection; this second one shows that closing
    // empties it too.
    Drag({10, 20}, {60, 40});
    CloseAction(*panel).trigger();
    EXPECT_EQ(previewHost.ended, 1);
    EXPECT_FALSE(view.Printing().IsPreviewing());
    EXPECT_EQ(view.GetSelection().Edges(), Rect{});  // the view's activation emptied it
    EXPECT_FALSE(std::filesystem::exists(printers.file));
}

// Every button of the preview is reached from the keyboard: Alt and its letter press it, Tab
// moves between them, and Print has the focus first.
TEST_F(ViewPrinting, ThePreviewsButtonsTakeTheirMnemonicsAndTheFocus) {
    ShowAndPaint();
    view.Printing().OnFilePrintPreview();
    platform::PreviewPanel* panel = view.Printing().Preview();
    ASSERT_NE(panel, nullptr);
    panel->resize(800, 400);  // wide enough for every button, none in the bar's overflow
    // The keyboard focus is given only within the active window, so the checks below have to wait
    // for it.
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    auto* bar = panel->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    QSet<QChar> letters;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        texts << button->text();
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();
        // The letter is the one after the ampersand, in lower case: "Pre&v Page" gives v and "Zoom
        // O&ut" gives u. A letter used twice would leave the set smaller than the list of texts.
        letters.insert(button->text().at(button->text().indexOf('&') + 1).toLower());
    }
    EXPECT_EQ(texts, QStringList({"&Print...", "&Next Page", "Pre&v Page", "&Two Page", "Zoom &In",
                                  "Zoom O&ut", "&Close"}));
    EXPECT_EQ(letters.size(), texts.size());  // no letter is taken twice
    ASSERT_EVENTUALLY(QApplication::focusWidget() == bar->widgetForAction(&PrintAction(*panel)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // past the disabled page buttons
    EXPECT_EQ(QApplication::focusWidget(), bar->widgetForAction(&PageCountAction(*panel)));

    QTest::keyClick(panel, Qt::Key_T, Qt::AltModifier);  // the button shows itself pressed first
    ASSERT_EVENTUALLY(panel->PagesSideBySide() == 2);
    EXPECT_EQ(qobject_cast<QToolButton*>(bar->widgetForAction(&PageCountAction(*panel)))->text(),
              "&One Page");
    QTest::keyClick(panel, Qt::Key_C, Qt::AltModifier);
    ASSERT_EVENTUALLY(previewHost.ended == 1);
}

TEST_F(ViewPrinting, PrintFromThePreviewEndsItAndPrintsThroughTheDialog) {
    ShowAndPaint();
    view.Printing().OnFilePrintPreview();
    ASSERT_NE(view.Printing().Preview(), nullptr);
    PrintAction(*view.Printing().Preview()).trigger();
    EXPECT_FALSE(view.Printing().IsPreviewing());
    EXPECT_EQ(printers.dialogs, 1);
    // The page comes from the printer the dialog confirmed; the preview itself draws to a file of
    // its own.
    EXPECT_EQ(ReadPdf(printers.file).pages, 1);
}

// Rows of the picture that a scaled-down page leaves uncovered: short runs of another colour
// between black ones, down the column through the picture's left third.
int SeamRows(const QImage& shot) {
    // These starting values stand for "no black yet"; if the scan finds none, right stays below
    // left and the function returns 0.
    int left = shot.width(), right = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == qRgb(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (right < left) {
        return 0;
    }
    const int x = left + (right - left) / 3;
    // sinceBlack is -1 until the first black pixel, then the number of other pixels since the last
    // one. The paper above the picture is thus never counted.
    int seams = 0, sinceBlack = -1;
    for (int y = 0; y < shot.height(); ++y) {
        if (shot.pixel(x, y) != qRgb(0, 0, 0)) {
            sinceBlack = sinceBlack < 0 ? -1 : sinceBlack + 1;
            continue;
        }
        // A run counts only when black closes it again and it is at most three rows long: black,
        // two white, black adds 2, while ten white rows between add nothing. The paper below the
        // picture has no black after it and adds nothing either.
        if (sinceBlack > 0 && sinceBlack <= 3) {
            seams += sinceBlack;
        }
        sinceBlack = 0;
    }
    return seams;
}

// The preview shows the page scaled down; the picture must stay whole at every zoom, with no
// line of paper across it.
TEST_F(ViewPrinting, ThePreviewShowsThePictureWholeAtEveryZoom) {
    // Has to be set before the preview opens, because the printer takes its resolution when it is
    // created.
    printers.dpi = 1200;
    SetResolution(2000);
    document.ZoomIn(Rect{1280, 920, 1440, 1080}, view);  // inside the set: black throughout
    document.UpdateAllViews(nullptr);
    ShowAndPaint();
    view.Printing().OnFilePrintPreview();
    platform::PreviewPanel* panel = view.Printing().Preview();
    ASSERT_NE(panel, nullptr);
    ASSERT_EVENTUALLY(Pages(*panel).pageCount() == 1);
    for (int step = 0; step < 40; ++step) {
        // Forty zooms from 0.05 to about 0.194, in steps that make the scaled edges fall on
        // different fractions of a screen pixel.
        const qreal zoom = 0.05 + 0.0037 * step;
        Pages(*panel).setZoomFactor(zoom);
        // Format_RGB32 is opaque, so black pixels equal the qRgb(0, 0, 0) that SeamRows looks for.
        const QImage shot = Pages(*panel).grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(SeamRows(shot), 0) << "zoom " << zoom;
    }
}

}  // namespace

/*
 * Zooms in and out of a 100-pixel picture by mouse, keys, menu and the Go To dialog, and compares
 * the result pixel for pixel. The tests start from the whole set, work out the expected region,
 * render it and wait for that image on the screen; found at origin, it has not moved. A zoom is
 * waited for before the next one is asked for, since it starts from the region then shown.
 */
#include <QFile>

#include "support/E2eTest.h"
#include "support/ModelSupport.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;
using modelsupport::Region;
using namespace std::chrono_literals;

// The region a square of the image covers, by the document's arithmetic.
CStackItem ZoomedRegion(const CStackItem& current, const QRect& outline, int resolution) {
    const double width = resolution;
    // QRect(25, 25, 50, 50) has right() 74; one more makes 75, and 75 - 25 = 50 of 100 pixels
    // gives half the current side. Keep the order of multiplying and dividing: saved documents are
    // compared byte for byte, and another order could round differently.
    const int right = outline.right() + 1;  // the selection's right edge is exclusive
    return Region((outline.left() * current.m_dSide) / width + current.m_dLeft,
                  (outline.top() * current.m_dSide) / width + current.m_dTop,
                  ((right - outline.left()) * current.m_dSide) / width);
}

using Zooming = E2eTest;

TEST_F(Zooming, DragF2SaveAndF3) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());

    // The drag spans 40 by 34 pixels and is no square, so the region is worked out from the
    // outline that was really shown.
    const std::optional<QRect> outline = DragSquare(origin, whole, QPoint(20, 30), QPoint(60, 64));
    ASSERT_TRUE(outline) << "the dragged square never showed";
    desktop->Key(QStringLiteral("F2"));
    const CStackItem zoomed = ZoomedRegion(kWholeSet, *outline, 100);
    const QImage zoomedImage = Render(Document(100, {kWholeSet, zoomed}));
    EXPECT_EQ(WaitForImage(zoomedImage), origin) << "the zoomed region never showed";

    const QString saved = File(QStringLiteral("zoom.tsn"));
    desktop->Key(QStringLiteral("ctrl+s"));
    AnswerFileDialog(QStringLiteral("Save As"), saved);
    // The file is read once the new title shows that it was saved; it has to hold both regions,
    // not just the one on the screen.
    EXPECT_TRUE(e2e::Eventually([&] {
        return desktop->Title(window) == QStringLiteral("zoom.tsn - Tessaron");
    })) << desktop->Title(window).toStdString();
    EXPECT_EQ(testsupport::ReadBytes(saved.toStdString()), Document(100, {kWholeSet, zoomed}));

    desktop->Key(QStringLiteral("F3"));
    EXPECT_EQ(WaitForImage(whole), origin) << "F3 did not bring the whole set back";
}

TEST_F(Zooming, CopyPutsTheWholeImageWithoutTheOutlineOnTheClipboard) {
    RequireTools({QStringLiteral("xclip")});
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(DragSquare(origin, whole, QPoint(10, 10), QPoint(50, 40)));

    desktop->Key(QStringLiteral("ctrl+c"));
    const QImage copied = WaitForClipboardImage(whole.size());
    ASSERT_EQ(copied.size(), whole.size()) << "no image of the view's size on the clipboard";
    EXPECT_EQ(e2e::CountDifferences(copied, whole), 0);
}

// The arrows show the centred half-side square, move it a twentieth (Ctrl: a pixel), Shift
// grows it about its centre, and Enter zooms exactly as the same square dragged and F2.
TEST_F(Zooming, TheKeyboardsSquareZoomsAsTheSameSquareDragged) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    // The first arrow places the square without moving it: 25, 25 with side 50 is the middle of
    // 100 pixels.
    desktop->Key(QStringLiteral("Right"));
    ASSERT_TRUE(e2e::Eventually([&] {
        return e2e::ShowsOutline(x->Grab(QRect(origin, whole.size())), whole,
                                 QRect(25, 25, 50, 50));
    })) << "the arrow did not show the centred square";
    // Left goes from 25 to 30 by a twentieth of 100 pixels, to 31 by the one pixel of Ctrl, and
    // back to 28 as the side grows from 50 to 55: of those 5 pixels, 3 go to the left and top and
    // 2 to the right and bottom. The top thus goes from 25 to 22.
    for (const char* key : {"Right", "ctrl+Right", "shift+Right"}) {
        desktop->Key(QString::fromLatin1(key));
    }
    const QRect square(28, 22, 55, 55);
    ASSERT_TRUE(e2e::Eventually([&] {
        return e2e::ShowsOutline(x->Grab(QRect(origin, whole.size())), whole, square);
    })) << "the keys did not move and grow the square";
    desktop->Key(QStringLiteral("Return"));
    const QImage zoomed = Render(Document(100, {kWholeSet, ZoomedRegion(kWholeSet, square, 100)}));
    EXPECT_EQ(WaitForImage(zoomed), origin) << "Enter did not zoom into the square";

    desktop->Key(QStringLiteral("F3"));
    ASSERT_EQ(WaitForImage(whole), origin);
    // A drag of 56 pixels leaves a square of 55, hence one more than the side.
    const std::optional<QRect> dragged =
        DragSquare(origin, whole, square.topLeft(), square.topLeft() + QPoint(56, 56));
    ASSERT_EQ(dragged, square);
    desktop->Key(QStringLiteral("F2"));
    EXPECT_EQ(WaitForImage(zoomed), origin) << "the dragged square zoomed elsewhere";
}

// Alt+Left zooms out as F3 does and Alt+Right goes forward to the region again.
TEST_F(Zooming, ForwardAfterOutShowsTheRegionAgain) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const std::optional<QRect> outline = DragSquare(origin, whole, QPoint(30, 20), QPoint(70, 60));
    ASSERT_TRUE(outline);
    desktop->Key(QStringLiteral("F2"));
    const QImage zoomed =
        Render(Document(100, {kWholeSet, ZoomedRegion(kWholeSet, *outline, 100)}));
    ASSERT_EQ(WaitForImage(zoomed), origin);
    desktop->Key(QStringLiteral("alt+Left"));
    ASSERT_EQ(WaitForImage(whole), origin) << "Alt+Left did not zoom out";
    desktop->Key(QStringLiteral("alt+Right"));
    EXPECT_EQ(WaitForImage(zoomed), origin) << "Alt+Right did not go forward";
    desktop->Key(QStringLiteral("F3"));
    ASSERT_EQ(WaitForImage(whole), origin);
    desktop->Key(QStringLiteral("alt+z"));
    desktop->Key(QStringLiteral("f"));
    EXPECT_EQ(WaitForImage(zoomed), origin) << "Zoom > Forward did not go forward";
}

// Go To shows the place exactly: OK with it changes nothing, a typed place is zoomed to, and a
// side of 0 is refused with the dialog kept.
TEST_F(Zooming, GoToRoundTripsAndGoesToATypedPlace) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const std::optional<QRect> outline = DragSquare(origin, whole, QPoint(13, 17), QPoint(61, 58));
    ASSERT_TRUE(outline);
    desktop->Key(QStringLiteral("F2"));
    const CStackItem zoomed = ZoomedRegion(kWholeSet, *outline, 100);
    ASSERT_EQ(WaitForImage(Render(Document(100, {kWholeSet, zoomed}))), origin);

    // Fills the fields in order and presses Return. An empty string leaves its field as it stands,
    // and an empty list presses Return at once. The check on the dialog is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const auto goTo = [&](const QStringList& fields) {
        desktop->Key(QStringLiteral("alt+z"));
        desktop->Key(QStringLiteral("g"));
        const QString dialog = desktop->WaitForWindow(program->Pid(), QStringLiteral("Go To"));
        EXPECT_FALSE(dialog.isEmpty()) << "no Go To dialog";
        desktop->Focus(dialog);
        for (int i = 0; i < fields.size(); ++i) {
            if (!fields[i].isEmpty()) {
                desktop->Key(QStringLiteral("ctrl+a"));
                desktop->Type(fields[i]);
            }
            desktop->Key(QStringLiteral("Tab"));
        }
        desktop->Key(QStringLiteral("Return"));
        return dialog;
    };
    goTo({});
    ASSERT_TRUE(e2e::Eventually(
        [&] { return !desktop->FindWindow(program->Pid(), QStringLiteral("Go To")); }));
    desktop->Focus(window);
    // The saved bytes show changes too small for the picture, such as a side rounded in the
    // dialog's text, and also a region added to the stack.
    const QString saved = File(QStringLiteral("goto.tsn"));
    desktop->Key(QStringLiteral("ctrl+s"));
    AnswerFileDialog(QStringLiteral("Save As"), saved);
    ASSERT_TRUE(e2e::Eventually([&] {
        return testsupport::ReadBytes(saved.toStdString()) == Document(100, {kWholeSet, zoomed});
    })) << "Go To with the place it showed changed the document";

    // The first two fields are the centre: with side 1, 0.25 - 0.5 gives the left edge -0.25 and 0
    // - 0.5 the top -0.5.
    goTo({QStringLiteral("0.25"), QStringLiteral("0"), QStringLiteral("1")});
    desktop->Focus(window);
    EXPECT_EQ(WaitForImage(Render(Document(100, {Region(-0.25, -0.5, 1.0)}))), origin)
        << "the typed place did not show";

    const QString dialog = goTo({QString(), QString(), QStringLiteral("0")});
    const QString message = desktop->WaitForWindow(program->Pid(), QStringLiteral("Tessaron"));
    ASSERT_FALSE(message.isEmpty()) << "a side of 0 was not refused";
    desktop->Focus(message);
    desktop->Key(QStringLiteral("Return"));
    ASSERT_TRUE(e2e::Eventually(
        [&] { return !desktop->FindWindow(program->Pid(), QStringLiteral("Tessaron")); }));
    EXPECT_TRUE(desktop->FindWindow(program->Pid(), QStringLiteral("Go To")))
        << "the refusal closed the dialog";
    desktop->Focus(dialog);
    desktop->Key(QStringLiteral("Escape"));
}

// Ctrl+wheel up zooms into the half-side square centred on the pointer, kept inside the image;
// down zooms out.
TEST_F(Zooming, CtrlWheelZoomsAtThePointer) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    desktop->MoveTo(origin + QPoint(30, 90));
    desktop->KeyDown(QStringLiteral("ctrl"));
    // X reports wheel turns as buttons, 4 for up and 5 for down. Ctrl has to be down while the
    // click comes.
    desktop->Click(4);
    desktop->KeyUp(QStringLiteral("ctrl"));
    // Centred on 30, 90 the half-side square would start at 5, 65 and reach down to 115, past the
    // 100 pixels, so its top moves up to 50.
    const CStackItem zoomed = ZoomedRegion(kWholeSet, QRect(5, 50, 50, 50), 100);
    const QImage zoomedImage = Render(Document(100, {kWholeSet, zoomed}));
    EXPECT_EQ(WaitForImage(zoomedImage), origin) << "Ctrl+wheel did not zoom at the pointer";
    desktop->KeyDown(QStringLiteral("ctrl"));
    desktop->Click(5);
    desktop->KeyUp(QStringLiteral("ctrl"));
    EXPECT_EQ(WaitForImage(whole), origin) << "Ctrl+wheel down did not zoom out";
}

}  // namespace

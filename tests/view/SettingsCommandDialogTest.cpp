/*
 * Runs the document's settings command from end to end: the command opens the dialog through the
 * prompt, a callback clicks in it, and the test then looks at the document and the view. The
 * document and view come from the ViewTest fixture and start at a resolution of 100. Cases where
 * the view renders wait for the new image before they compare it.
 */
#include <QLineEdit>
#include <QToolButton>

#include "DialogParts.h"
#include "ViewSupport.h"
#include "support/QtModal.h"
#include "support/QtWait.h"
#include "view/DialogSettingsPrompt.h"
#include "view/SettingsDialog.h"

namespace {

using viewsupport::ViewTest;

// The document's Settings command running the real dialog over the view's window.
class SettingsCommand : public ViewTest {
protected:
    SettingsCommand() { document.SetSettingsPrompt(&settingsPrompt); }

    // Runs the command; the action works the dialog while it is open.
    void RunSettings(const std::function<void(CSettingsDialog&)>& action) {
        // The callback must be in place before the command starts, because OnSettings returns only
        // once the dialog is closed; each action therefore has to end the dialog itself.
        WhenModal<CSettingsDialog> modal(action);
        document.OnSettings();
        // Without this check, a dialog that never opened would skip the expectations inside the
        // action unnoticed.
        EXPECT_TRUE(modal.Ran());
    }
    static void Up(CSettingsDialog& d) {
        QTest::mouseClick(&ArrowButton(Spin(d), Qt::UpArrow), Qt::LeftButton);
    }
    static void Ok(CSettingsDialog& d) { QTest::mouseClick(&OkButton(d), Qt::LeftButton); }

    DialogSettingsPrompt settingsPrompt{&view};
};

TEST_F(SettingsCommand, ANewValueRendersTheSameRegionAtTheNewSizeAndMarksTheDocument) {
    ShowAndPaint();
    Drag({10, 20}, {60, 40});
    RunSettings([](CSettingsDialog& d) {
        // Four steps of 100 lead from 100 to 500.
        for (int i = 0; i < 4; ++i) {
            Up(d);
        }
        Ok(d);
    });
    EXPECT_EQ(document.GetResolution(), 500);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetRegionCount(), 1);
    EXPECT_EQ(view.GetTotalSize(), (platform::Size{500, 500}));
    EXPECT_EQ(view.GetSelection().Edges(), platform::Rect{});
    // The render ends after the command has returned, so the image can be compared only when no
    // paint is pending.
    ASSERT_EVENTUALLY(view.GetCachedImage() != nullptr && !view.IsPaintPending());
    CStackItem region;
    document.GetCurrentRegion(region);
    // Comparing with a fresh render at 500 by 500 rules out a stretched copy of the old image.
    EXPECT_EQ(*view.GetCachedImage(), viewsupport::RenderedImage(region, 500));
}

TEST_F(SettingsCommand, OkWithTheSameValueOrCancelChangesAndRendersNothing) {
    ShowAndPaint();
    // The address is kept, not a copy: the same pointer afterwards shows that the cached image was
    // not replaced.
    const platform::Bitmap* image = view.GetCachedImage();
    const std::function<void(CSettingsDialog&)> answers[] = {
        Ok,
        [](CSettingsDialog& d) {
            Up(d);
            QTest::mouseClick(&CancelButton(d), Qt::LeftButton);
        },
        [](CSettingsDialog& d) {
            // Up and down again, 100 to 200 to 100, so OK confirms the value the document already
            // has.
            Up(d);
            QTest::mouseClick(&ArrowButton(Spin(d), Qt::DownArrow), Qt::LeftButton);
            Ok(d);
        },
    };
    for (const auto& answer : answers) {
        RunSettings(answer);
        EXPECT_EQ(document.GetResolution(), 100);
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(view.GetCachedImage(), image);
        EXPECT_FALSE(view.IsPaintPending());
    }
}

TEST_F(SettingsCommand, AResolutionOffTheTensOpensRoundedAndOkTakesIt) {
    SetResolution(1955);
    RunSettings([](CSettingsDialog& d) {
        EXPECT_EQ(Edit(d).text(), "1950");
        Ok(d);
    });
    // The user touched nothing, yet 1950 differs from the stored 1955, so OK counts as a change.
    EXPECT_EQ(document.GetResolution(), 1950);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(SettingsCommand, CancelAfterARefusedOkLeavesTheDocumentUnchanged) {
    SetResolution(1950);
    RunSettings([](CSettingsDialog& d) {
        Up(d);
        // Has to exist before the click, since the message box opens during it.
        NextMessage message;
        Ok(d);
        EXPECT_TRUE(message.Shown());
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(&CancelButton(d), Qt::LeftButton);
    });
    // A refused OK already overwrites the integer the dialog was given, so this shows that the
    // document takes that integer over only when the dialog is accepted.
    EXPECT_EQ(document.GetResolution(), 1950);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(SettingsCommand, TheDialogIsCentredOverTheMainWindow) {
    view.resize(600, 500);
    view.move(100, 80);
    ShowAndPaint();
    RunSettings([this](CSettingsDialog& d) {
        EXPECT_EQ(d.parentWidget(), &view);
        // The sum of the horizontal and vertical distances may reach 2, which leaves room for the
        // rounding of centres to whole pixels.
        EXPECT_LE((d.frameGeometry().center() - view.frameGeometry().center()).manhattanLength(),
                  2);
        d.reject();
    });
}

}  // namespace

/*
 * Drives the settings dialog by itself over a plain integer, without a document or view. Open
 * builds a new dialog over the fixture's integer, the helpers step the value and click OK, and the
 * tests compare the text shown, the dialog's result and the integer. The two ends of the range are
 * treated apart: stepping may go past a limit once, and OK then refuses the value with a warning
 * and leaves the dialog open. The integer is written by OK, even a refused one, but not by
 * opening, stepping or cancelling.
 */
#include "view/SettingsDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "DialogParts.h"
#include "support/QtModal.h"
#include "support/QtWait.h"

namespace {

const QString kRangeMessage = QStringLiteral("Please enter an integer between 100 and 2000.");

// The dialog shown over the caller's integer, driven by clicks and keys.
class SettingsDialogTest : public ::testing::Test {
protected:
    // Replaces the dialog of an earlier call, so one test can run many cases. The integer is set
    // first because the dialog takes its starting text from it.
    CSettingsDialog& Open(std::int32_t value) {
        resolution = value;
        dialog = std::make_unique<CSettingsDialog>(&resolution);
        dialog->show();
        // Clicks and keys need a window that is on screen, and the focus checks need it to be
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }
    QString Text() const { return Edit(*dialog).text(); }
    void Up(int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(&ArrowButton(Spin(*dialog), Qt::UpArrow), Qt::LeftButton);
        }
    }
    void Down(int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::mouseClick(&ArrowButton(Spin(*dialog), Qt::DownArrow), Qt::LeftButton);
        }
    }
    // Clicks OK and returns the text of the message box it showed, if any.
    QString ClickOk() {
        // Set up before the click, because the box appears while the click is being handled. An
        // empty return means that OK was accepted without a message.
        NextMessage message;
        QTest::mouseClick(&OkButton(*dialog), Qt::LeftButton);
        if (!message.Shown()) {
            return {};
        }
        EXPECT_EQ(message.icon, QMessageBox::Warning);
        return message.text;
    }
    // After a refused OK: open, with the focus back in the edit box and its text selected.
    void ExpectRefusedAndEditable() const {
        EXPECT_TRUE(dialog->isVisible());
        // Rejected is also the result of a dialog that has not ended, so it says "not accepted"
        // here only together with the visibility check above.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dialog->focusWidget(), &Edit(*dialog));
        EXPECT_EQ(Edit(*dialog).selectedText(), Text());
    }

    // Declared before the dialog, which holds its address, so it is destroyed after it.
    std::int32_t resolution = 0;
    std::unique_ptr<CSettingsDialog> dialog;
};

TEST_F(SettingsDialogTest, OpensWithTheNormalisedValueAndTheFocusInTheEditBox) {
    // Values inside 100 to 2000 are rounded down to a multiple of ten, as 1955 to 1950; values
    // outside become 100, even those above the range, as 5000.
    const std::pair<std::int32_t, QString> cases[] = {
        {1955, "1950"}, {5000, "100"}, {0, "100"}, {-5, "100"}, {2000, "2000"}, {640, "640"},
    };
    for (const auto& [value, shown] : cases) {
        Open(value);
        EXPECT_EQ(Text(), shown) << value;
        EXPECT_EQ(dialog->windowTitle(), "Settings");
        EXPECT_EQ(dialog->focusWidget(), &Edit(*dialog));
        EXPECT_TRUE(Edit(*dialog).isReadOnly());
        // Normalising changes only the text; the caller's integer stays as it was until OK.
        EXPECT_EQ(resolution, value);
    }
}

TEST_F(SettingsDialogTest, ArrowsStepByAHundredFromTheValueBeforeTheStep) {
    // A step is ignored only when the value before it is already at or past the limit in that
    // direction. From 1950 the first up gives 2050 and the second does nothing; from 150 one down
    // gives 50, while 100 stays at 100.
    const struct {
        std::int32_t start;
        int ups, downs;
        QString shown;
    } cases[] = {
        {100, 0, 1, "100"},   {2000, 1, 0, "2000"}, {1950, 1, 0, "2050"}, {150, 0, 1, "50"},
        {500, 3, 0, "800"},   {500, 0, 2, "300"},   {1990, 2, 0, "2090"}, {100, 19, 0, "2000"},
        {1950, 2, 0, "2050"}, {2000, 0, 1, "1900"},
    };
    for (const auto& c : cases) {
        Open(c.start);
        Up(c.ups);
        Down(c.downs);
        EXPECT_EQ(Text(), c.shown) << c.start << " up " << c.ups << " down " << c.downs;
    }
}

TEST_F(SettingsDialogTest, UpAndDownKeysStepAndTypingChangesNothing) {
    Open(500);
    QTest::keyClick(&Edit(*dialog), Qt::Key_Up);
    QTest::keyClick(&Edit(*dialog), Qt::Key_Up);
    QTest::keyClick(&Edit(*dialog), Qt::Key_Down);
    // 500 plus two steps up and one down.
    EXPECT_EQ(Text(), "600");
    QTest::keyClicks(&Edit(*dialog), "7x");
    QTest::keyClick(&Edit(*dialog), Qt::Key_Backspace);
    QTest::keyClick(&Edit(*dialog), Qt::Key_Delete);
    QTest::keyClick(&Edit(*dialog), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "600");
}

TEST_F(SettingsDialogTest, OkWritesTheNormalisedValueAndCloses) {
    Open(1955);
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(resolution, 1950);

    Open(300);
    Up(2);
    // Two steps from 300 give the 500 expected below.
    QTest::keyClick(&Edit(*dialog), Qt::Key_Return);  // OK is the default button
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(resolution, 500);
}

TEST_F(SettingsDialogTest, AValuePastTheRangeIsRefusedUntilSteppedBack) {
    Open(1950);
    Up();
    EXPECT_EQ(Text(), "2050");
    EXPECT_EQ(ClickOk(), kRangeMessage);
    ExpectRefusedAndEditable();
    EXPECT_EQ(resolution, 100);  // written before the check; the caller ignores it

    // A refusal keeps the text, so the step starts from 2050 and returns to 1950, not to the 100
    // now in the integer.
    Down();
    EXPECT_EQ(Text(), "1950");
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(resolution, 1950);

    Open(150);
    Down();
    EXPECT_EQ(Text(), "50");
    EXPECT_EQ(ClickOk(), kRangeMessage);
    ExpectRefusedAndEditable();
}

TEST_F(SettingsDialogTest, TextThatIsNoIntegerIsRefusedAndSpacesAroundOneAreAllowed) {
    Open(500);
    // The box is read-only for the user, but setText still works from code, which is how text that
    // is no integer gets in.
    Edit(*dialog).setText(QStringLiteral("12a"));
    EXPECT_EQ(ClickOk(), "Please enter an integer.");
    ExpectRefusedAndEditable();
    // As with a value out of range, the refused OK has replaced the 500 by 100.
    EXPECT_EQ(resolution, 100);

    Edit(*dialog).setText(QStringLiteral(" \t700 "));
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(resolution, 700);
}

TEST_F(SettingsDialogTest, CancelEscAndTheCloseBoxWriteNothing) {
    const std::function<void(CSettingsDialog&)> endings[] = {
        [](CSettingsDialog& d) { QTest::mouseClick(&CancelButton(d), Qt::LeftButton); },
        [](CSettingsDialog& d) { QTest::keyClick(&Edit(d), Qt::Key_Escape); },
        [](CSettingsDialog& d) { d.close(); },
    };
    for (const auto& end : endings) {
        Open(700);
        // The text now shows 800, so a write by any of the endings would be seen against the 700.
        Up();
        end(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(resolution, 700);
    }
}

TEST_F(SettingsDialogTest, AltRMovesTheFocusToTheEditBox) {
    Open(500);
    // The edit box has the focus on opening; unless it is moved away first, the test would pass
    // without the shortcut doing anything.
    OkButton(*dialog).setFocus();
    ASSERT_EQ(dialog->focusWidget(), &OkButton(*dialog));
    QTest::keyClick(dialog.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(dialog->focusWidget(), &Edit(*dialog));
}

TEST_F(SettingsDialogTest, IsAFixedSmallDialogWithTheArrowsOnTheEditBoxsLeft) {
    Open(500);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_LT(dialog->width(), 400);
    const QRect spin = Spin(*dialog).geometry();
    const QRect edit = Edit(*dialog).geometry();
    // QRect's right() is the last column inside the rectangle, so one more is the column where the
    // edit box begins: the two touch without a gap.
    EXPECT_EQ(spin.right() + 1, edit.left());
    EXPECT_EQ(spin.top(), edit.top());
    EXPECT_EQ(spin.height(), edit.height());
    const QLabel& label = Label(*dialog);
    // The label must be wide enough for its whole text, measured with the mnemonic's ampersand
    // left out, since it is not drawn.
    EXPECT_GE(
        label.width(),
        label.fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, label.text()).width());
    EXPECT_LT(label.geometry().right(), spin.left());
    EXPECT_LT(OkButton(*dialog).geometry().right(), CancelButton(*dialog).geometry().left());
    EXPECT_TRUE(OkButton(*dialog).isDefault());
    EXPECT_TRUE(dialog->rect().contains(CancelButton(*dialog).geometry()));
}

}  // namespace

/*
 * Drives CIterationsDialog through real clicks and keys and checks what it shows and what it
 * writes back. Each case calls Open, which sets the fixture's choice and hands the dialog a
 * pointer to it, so the tests read the outcome from that same object after OK or Cancel.
 */
#include "view/IterationsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "DialogParts.h"
#include "support/QtModal.h"

namespace {

// The dialog shown over the caller's choice, driven by clicks and keys.
class IterationsDialogTest : public ::testing::Test {
protected:
    // Sets choice before building the dialog, which reads its opening values through the pointer.
    // A second call replaces the earlier dialog, so one test can go through several cases.
    CIterationsDialog& Open(IterationChoice value, double side = 2.5e-5) {
        choice = value;
        dialog = std::make_unique<CIterationsDialog>(&choice, side);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }
    QString Text() const { return Edit(*dialog).text(); }
    void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    // Clicks OK and returns the text of the message box it showed, if any.
    QString ClickOk() {
        // Must exist before the click: a message box runs its own event loop inside it, and only
        // this object's timer answers the box and lets the click return.
        NextMessage message;
        Click(OkButton(*dialog));
        return message.Shown() ? message.text : QString();
    }

    // Declared before the dialog so that it is destroyed after it and the dialog's pointer stays
    // valid.
    IterationChoice choice;
    std::unique_ptr<CIterationsDialog> dialog;
};

TEST_F(IterationsDialogTest, OpensWithTheChoiceAndTheAutomaticLimitForTheRegion) {
    Open(IterationChoice{5000, false});
    EXPECT_EQ(dialog->windowTitle(), "Iterations");
    EXPECT_EQ(Text(), "5000");
    EXPECT_FALSE(Automatic(*dialog).isChecked());
    // The label gives the limit for Open's default side of 2.5e-5, whatever the typed number is.
    EXPECT_TRUE(Automatic(*dialog).text().contains("3600"));
    EXPECT_EQ(dialog->focusWidget(), &Edit(*dialog));

    Open(IterationChoice{700, true});
    EXPECT_TRUE(Automatic(*dialog).isChecked());
    EXPECT_FALSE(Edit(*dialog).isEnabled());
}

TEST_F(IterationsDialogTest, ArrowsStepThroughOneTwoFiveWithinTheRange) {
    // Three steps up from 100 pass 200 and 500 to reach 1000. A start between steps, such as 1500,
    // moves to the nearest step on that side, and at either end the value stays put.
    const struct {
        std::int32_t start;
        bool up;
        int times;
        QString shown;
    } cases[] = {
        {100, true, 3, "1000"},    {1500, true, 1, "2000"},       {1500, false, 1, "1000"},
        {100, false, 1, "100"},    {1000000, true, 1, "1000000"}, {999999, true, 1, "1000000"},
        {20000, false, 2, "5000"},
    };
    for (const auto& c : cases) {
        Open(IterationChoice{c.start, false});
        for (int i = 0; i < c.times; ++i) {
            Click(c.up ? ArrowButton(Spin(*dialog), Qt::UpArrow)
                       : ArrowButton(Spin(*dialog), Qt::DownArrow));
        }
        EXPECT_EQ(Text(), c.shown) << c.start;
    }
}

TEST_F(IterationsDialogTest, OkTakesATypedLimitAndRefusesOneOutsideTheRange) {
    Open(IterationChoice{});
    // With the old number selected, the keys replace it; the "x" never enters the box.
    Edit(*dialog).selectAll();
    QTest::keyClicks(&Edit(*dialog), "12345x");
    EXPECT_EQ(Text(), "12345");
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(choice, (IterationChoice{12345, false}));

    const std::pair<QString, QString> refused[] = {
        {"99", "Please enter an integer between 100 and 1000000."},
        {"1000001", "Please enter an integer between 100 and 1000000."},
        {"", "Please enter an integer."},
    };
    // 99 and 1000001 each lie one outside the range. After a refusal the text stays selected, so
    // typing replaces it.
    for (const auto& [text, message] : refused) {
        Open(IterationChoice{300, false});
        Edit(*dialog).setText(text);
        EXPECT_EQ(ClickOk(), message) << text.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), &Edit(*dialog));
        EXPECT_EQ(Edit(*dialog).selectedText(), text);
        EXPECT_EQ(choice, (IterationChoice{300, false}));
    }
}

TEST_F(IterationsDialogTest, TheAutomaticChoiceKeepsTheNumberAndCancelWritesNothing) {
    Open(IterationChoice{4000, false});
    Click(Automatic(*dialog));
    EXPECT_FALSE(Edit(*dialog).isEnabled());
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(choice, (IterationChoice{4000, true}));

    // Both the check box and the number are changed, so a Cancel that wrote either one would show.
    Open(IterationChoice{4000, true});
    Click(Automatic(*dialog));
    Edit(*dialog).setText("9000");
    Click(CancelButton(*dialog));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(choice, (IterationChoice{4000, true}));
}

}  // namespace

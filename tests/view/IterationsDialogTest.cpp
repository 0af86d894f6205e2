#include "view/IterationsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "support/QtModal.h"

namespace {

// The dialog shown over the caller's choice, driven by clicks and keys.
class IterationsDialogTest : public ::testing::Test {
protected:
    CIterationsDialog& Open(IterationChoice value, double side = 2.5e-5) {
        choice = value;
        dialog = std::make_unique<CIterationsDialog>(&choice, side);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }
    QString Text() const { return dialog->Edit().text(); }
    void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    // Clicks OK and returns the text of the message box it showed, if any.
    QString ClickOk() {
        NextMessage message;
        Click(dialog->OkButton());
        return message.Shown() ? message.text : QString();
    }

    IterationChoice choice;
    std::unique_ptr<CIterationsDialog> dialog;
};

TEST_F(IterationsDialogTest, OpensWithTheChoiceAndTheAutomaticLimitForTheRegion) {
    Open(IterationChoice{5000, false});
    EXPECT_EQ(dialog->windowTitle(), "Iterations");
    EXPECT_EQ(Text(), "5000");
    EXPECT_FALSE(dialog->Automatic().isChecked());
    EXPECT_TRUE(dialog->Automatic().text().contains("3600"));
    EXPECT_EQ(dialog->focusWidget(), &dialog->Edit());

    Open(IterationChoice{700, true});
    EXPECT_TRUE(dialog->Automatic().isChecked());
    EXPECT_FALSE(dialog->Edit().isEnabled());
}

TEST_F(IterationsDialogTest, ArrowsStepThroughOneTwoFiveWithinTheRange) {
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
            Click(c.up ? dialog->Spin().UpArrow() : dialog->Spin().DownArrow());
        }
        EXPECT_EQ(Text(), c.shown) << c.start;
    }
}

TEST_F(IterationsDialogTest, OkTakesATypedLimitAndRefusesOneOutsideTheRange) {
    Open(IterationChoice{});
    dialog->Edit().selectAll();
    QTest::keyClicks(&dialog->Edit(), "12345x");
    EXPECT_EQ(Text(), "12345");
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(choice, (IterationChoice{12345, false}));

    const std::pair<QString, QString> refused[] = {
        {"99", "Please enter an integer between 100 and 1000000."},
        {"1000001", "Please enter an integer between 100 and 1000000."},
        {"", "Please enter an integer."},
    };
    for (const auto& [text, message] : refused) {
        Open(IterationChoice{300, false});
        dialog->Edit().setText(text);
        EXPECT_EQ(ClickOk(), message) << text.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), &dialog->Edit());
        EXPECT_EQ(dialog->Edit().selectedText(), text);
        EXPECT_EQ(choice, (IterationChoice{300, false}));
    }
}

TEST_F(IterationsDialogTest, TheAutomaticChoiceKeepsTheNumberAndCancelWritesNothing) {
    Open(IterationChoice{4000, false});
    Click(dialog->Automatic());
    EXPECT_FALSE(dialog->Edit().isEnabled());
    EXPECT_EQ(ClickOk(), "");
    EXPECT_EQ(choice, (IterationChoice{4000, true}));

    Open(IterationChoice{4000, true});
    Click(dialog->Automatic());
    dialog->Edit().setText("9000");
    Click(dialog->CancelButton());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(choice, (IterationChoice{4000, true}));
}

}  // namespace

#include "platform/dialogs/QtUserPrompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/document/DocTemplate.h"

namespace {

// The dialog or message box in front, once it has come.
template <class Modal>
Modal* WaitForModal() {
    // Events go on being handled during the wait, so the dialog can still appear. The cast gives
    // null for a modal widget of another type, so the wait lasts until a Modal is in front or five
    // seconds have passed. After a timeout the result is null, which callers must check.
    Modal* modal = nullptr;
    [[maybe_unused]] const bool came = QTest::qWaitFor(
        [&] { return (modal = qobject_cast<Modal*>(QApplication::activeModalWidget())); }, 5000);
    return modal;
}

// Drives the real Save As dialog, offscreen, as a user would.
class SaveAsDialog : public ::testing::Test {
protected:
    // Runs AskSavePath, and meanwhile the steps on the dialog it shows.
    std::optional<std::string> Ask(const QString& suggestion,
                                   const std::function<void(QFileDialog&)>& steps) {
        // Queued before the call below, because nothing after that call runs until the dialog has
        // closed.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = WaitForModal<QFileDialog>();
            if (dialog == nullptr) {
                ADD_FAILURE() << "no Save As dialog";
                return;
            }
            steps(*dialog);
            // Steps that leave the dialog open, such as a declined replacement, would keep
            // AskSavePath waiting; rejecting makes it return no path.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        return prompts.AskSavePath(QFile::encodeName(suggestion).toStdString());
    }

    // Types a name and clicks Save; answers the replace question, if one comes, with the
    // answer and notes its text.
    void TypeAndAccept(QFileDialog& dialog, const QString& name,
                       QMessageBox::StandardButton answer) {
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
        edit->selectAll();
        QTest::keyClicks(edit, name);
        // Tied to the dialog, so that a watch no question came to ends with it.
        QTimer::singleShot(0, &dialog, [this, answer] {
            if (QMessageBox* box = WaitForModal<QMessageBox>()) {
                question = box->text();
                box->button(answer)->click();
            }
        });
        // The Save button, rather than Enter, which may take the completer's suggestion.
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Save)->click();
    }

    QTemporaryDir folder;
    QString existing = folder.filePath("t1.tsn");
    platform::DocTemplate docTemplate{
        "Tessaron\n\nTessaron\nTessaron Files (*.tsn)\n.tsn\nTessaron.Document\nTessaron Document"};
    platform::QtUserPrompts prompts{nullptr, docTemplate.DialogType()};
    QString question;
};

TEST_F(SaveAsDialog, OpensInTheDocumentsFolderWithItsNameFilledIn) {
    QString shownFolder;
    QString shownName;
    Ask(existing, [&](QFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        shownName = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
    });
    EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(shownName, "t1.tsn");
}

TEST_F(SaveAsDialog, ABareNameThatNamesAnExistingDocumentAsksBeforeReplacingIt) {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto declined = Ask(existing, [&](QFileDialog& dialog) {
        TypeAndAccept(dialog, "t1", QMessageBox::No);
        EXPECT_TRUE(dialog.isVisible()) << "declining keeps the dialog open";
    });
    EXPECT_FALSE(declined);
    EXPECT_TRUE(question.contains("t1.tsn")) << question.toStdString();

    // A text left over from the round before would satisfy the next check.
    question.clear();
    const auto replaced =
        Ask(existing, [&](QFileDialog& dialog) { TypeAndAccept(dialog, "t1", QMessageBox::Yes); });
    EXPECT_TRUE(question.contains("t1.tsn")) << question.toStdString();
    EXPECT_EQ(replaced, QFile::encodeName(existing).toStdString());

    question.clear();
    // No t2.tsn exists, so the Yes goes unused, yet the suffix is still added to the bare name.
    const auto fresh =
        Ask(existing, [&](QFileDialog& dialog) { TypeAndAccept(dialog, "t2", QMessageBox::Yes); });
    EXPECT_TRUE(question.isEmpty()) << "a new name needs no question";
    EXPECT_EQ(fresh, QFile::encodeName(folder.filePath("t2.tsn")).toStdString());
}

// Through a link the file written is where the link leads, and the question names that file.
TEST_F(SaveAsDialog, TheReplaceQuestionForALinkNamesTheFileItLeadsTo) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("victim.txt");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(target, folder.filePath("report.tsn")));
    const auto replaced = Ask(
        existing, [&](QFileDialog& dialog) { TypeAndAccept(dialog, "report", QMessageBox::Yes); });
    EXPECT_EQ(question, target + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(replaced, QFile::encodeName(folder.filePath("report.tsn")).toStdString());
}

// With folders, an untitled document's Save As and the Export dialog start in the folder of the
// file last chosen, and the folders forget one that has gone.
TEST_F(SaveAsDialog, WithFoldersTheDialogsStartInTheFolderLastUsed) {
    platform::FolderMemory folders;
    platform::QtUserPrompts remembering{nullptr, docTemplate.DialogType(), &folders};
    QTemporaryDir other;
    folders.Remember(QFile::encodeName(other.filePath("chosen.tsn")).toStdString());
    QString shownFolder;
    QTimer::singleShot(0, [&] {
        if (QFileDialog* dialog = WaitForModal<QFileDialog>()) {
            shownFolder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    EXPECT_FALSE(remembering.AskExportPath("Untitled.png"));
    EXPECT_EQ(shownFolder, QDir(other.path()).absolutePath());

    const auto saved = [&] {
        QTimer::singleShot(0, [&] {
            if (QFileDialog* dialog = WaitForModal<QFileDialog>()) {
                shownFolder = dialog->directory().absolutePath();
                TypeAndAccept(*dialog, "t3", QMessageBox::Yes);
            }
        });
        return remembering.AskSavePath("Untitled");
    }();
    EXPECT_EQ(saved, QFile::encodeName(other.filePath("t3.tsn")).toStdString());
    EXPECT_EQ(shownFolder, QDir(other.path()).absolutePath());
    EXPECT_EQ(folders.Folder(), QFile::encodeName(QDir(other.path()).absolutePath()).toStdString());

    other.remove();
    EXPECT_EQ(folders.StartFolder(), platform::DocumentsFolder());
}

}  // namespace

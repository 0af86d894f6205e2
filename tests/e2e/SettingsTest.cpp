/*
 * Changes the resolution in the Settings dialog and checks the image twice: in the running
 * program, and after a new start. Each half of the test exits without saving the document before
 * it restarts, so the image of the new start has to come from the stored setting. The restart
 * replaces the fixture's program and window, and the steps that follow act on the new process.
 */
#include "support/E2eTest.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;

class ChangingTheResolution : public E2eTest {
protected:
    // View > Settings..., the arrow key pressed that often, OK.
    void StepResolution(const QString& key, int presses) {
        desktop->Key(QStringLiteral("alt+v"));
        desktop->Key(QStringLiteral("s"));
        const QString dialog = desktop->WaitForWindow(program->Pid(), QStringLiteral("Settings"));
        ASSERT_FALSE(dialog.isEmpty()) << "no Settings dialog";
        desktop->Focus(dialog);
        for (int press = 0; press < presses; ++press) {
            desktop->Key(key);
        }
        desktop->Key(QStringLiteral("Return"));
        // The main window gets the focus only once the dialog is gone, since later keys are meant
        // for its menus.
        ASSERT_TRUE(e2e::Eventually(
            [&] { return !desktop->FindWindow(program->Pid(), QStringLiteral("Settings")); }));
        desktop->Focus(window);
    }

    // File > Exit, answering the save question with No.
    void ExitWithoutSaving() {
        desktop->Key(QStringLiteral("alt+f"));
        desktop->Key(QStringLiteral("x"));
        const QString question = desktop->WaitForWindow(program->Pid(), QStringLiteral("Tessaron"));
        ASSERT_FALSE(question.isEmpty()) << "closing did not ask to save";
        desktop->Focus(question);
        desktop->Key(QStringLiteral("n"));
        ASSERT_TRUE(program->WaitForExit());
        EXPECT_EQ(program->ExitCode(), 0);
    }

    // Starts the program again, as the next start of the same user.
    void Restart() {
        // StepResolution and ExitWithoutSaving go through these two members, so both have to be
        // moved on to the new process.
        program = &StartTessaron();
        window = MainWindow(*program, QStringLiteral("Untitled - Tessaron"));
        ASSERT_FALSE(window.isEmpty());
    }

    // Whether the window shows the image's top-left part (it is larger than the window).
    bool EventuallyShows(QPoint origin, const QImage& image) {
        const QImage part = image.copy(0, 0, 300, 300);
        return e2e::Eventually(
            [&] { return e2e::CountDifferences(x->Grab(QRect(origin, part.size())), part) == 0; });
    }
};

TEST_F(ChangingTheResolution, TheImageFollowsAndTheNextStartUsesTheResolutionLastInUse) {
    const QPoint origin = StartWithTheWholeSet();
    ASSERT_FALSE(HasFailure());
    const QImage large = Render(Document(500, {kWholeSet}));

    StepResolution(QStringLiteral("Up"), 4);
    EXPECT_TRUE(EventuallyShows(origin, large)) << "not re-rendered at 500";
    ExitWithoutSaving();
    Restart();
    EXPECT_TRUE(EventuallyShows(origin, large)) << "the next start is not at 500";

    // Four steps down reach 100 only from 500, so this half also relies on the restart having
    // restored the value.
    StepResolution(QStringLiteral("Down"), 4);
    EXPECT_EQ(WaitForImage(whole), origin) << "not re-rendered at 100";
    ExitWithoutSaving();
    Restart();
    EXPECT_EQ(WaitForImage(whole), origin) << "the next start is not at 100";
}

}  // namespace

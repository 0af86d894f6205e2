#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

#include "Desktop.h"
#include "Images.h"
#include "Program.h"
#include "TestPrinter.h"
#include "XServer.h"
#include "support/ModelSupport.h"

namespace e2e {

// The region of a new document.
inline const CStackItem kWholeSet = modelsupport::Region(-2.0, -1.25, 2.5);

// A document file's regions, bottom first, and its resolution.
testsupport::Bytes Document(int resolution, const std::vector<CStackItem>& regions);

// Each scenario runs the real program on an X server of its own, in a sandbox of its own.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Skips the scenario, saying so, when one of the programs is missing.
    void RequireTools(const QStringList& tools);
    // Sets up the PDF printer the programs started from now on print on; skips the scenario
    // where the machine cannot run one.
    void StartPrinter();

    Program& Start(const QString& executable, const QStringList& arguments = {});
    Program& StartTessaron(const QStringList& arguments = {}) {
        return Start(QStringLiteral(TESSARON_PROGRAM), arguments);
    }
    // Starts the program with no settings (through the launcher, a command that runs it, when
    // there is one) and waits for its window and the whole set; gives the image's place on the
    // screen.
    QPoint StartWithTheWholeSet(const QStringList& launcher = {});
    // Answers the program's file dialog of that title with a path, then gives the main window
    // the keyboard again.
    void AnswerFileDialog(const QString& title, const QString& path);
    // Waits for the program's window of that whole title and gives it the keyboard.
    QString MainWindow(const Program& owner, const QString& title);
    // tessaron-render's image of the document, which the window must show as it is.
    QImage Render(const testsupport::Bytes& document);
    // Waits until the image shows whole on the screen; gives its top-left pixel.
    std::optional<QPoint> WaitForImage(const QImage& image);
    // Drags a square at a person's pace over image, shown at origin, from one image point to
    // another below and to the right of it, until its outline shows. Gives the outline's
    // pixels (the selection less its exclusive right and bottom).
    std::optional<QRect> DragSquare(QPoint origin, const QImage& image, QPoint from, QPoint to);
    // Waits until the window shows the text (drawn as the program's widgets draw it).
    bool WaitForText(const QString& shown, const QString& text);
    // When the clipboard's owner took it, as another program reads it; each copy changes it.
    QByteArray ClipboardStamp();
    // The clipboard's image as another program reads it, once it is of that size and was
    // copied after the stamp.
    QImage WaitForClipboardImage(QSize size, const QByteArray& before = {});

    QProcessEnvironment Environment() const;
    QString File(const QString& name) const { return sandbox.Path(name); }

    // The X server's screen, as a fixture's constructor may set it.
    QSize screenSize{1280, 1024};
    std::unique_ptr<XServer> x;
    Sandbox sandbox;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<TestPrinter> printer;
    std::vector<std::unique_ptr<Program>> programs;
    // The program StartWithTheWholeSet started, its main window and the image it shows.
    Program* program = nullptr;
    QString window;
    QImage whole;
    // Variables the programs started from now on get besides the sandbox's, such as
    // XDG_DATA_DIRS or QT_SCALE_FACTOR.
    QProcessEnvironment extraEnvironment;
};

}  // namespace e2e

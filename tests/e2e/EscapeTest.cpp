#include "support/E2eTest.h"
#include "support/ModelSupport.h"

namespace {

using e2e::Document;
using e2e::E2eTest;
using e2e::kWholeSet;
using namespace std::chrono_literals;

// Inside the set every pixel takes all 100 iterations: the slowest image there is.
const CStackItem kInsideTheSet = modelsupport::Region(-0.3, -0.2, 0.2);

// How the person presses Esc while the program is stopped in the middle of the render: a tap
// that is over before the program polls again, or a key still held when it does.
enum class EscPress { Tap, Hold };

class StoppingARender : public E2eTest, public ::testing::WithParamInterface<EscPress> {};

TEST_P(StoppingARender, EscDuringALargeRenderStopsItAndCopyTakesThePartialImage) {
    RequireTools({QStringLiteral("xclip")});
    // On one processor the render lasts long enough to be caught while it runs.
    const QPoint origin = StartWithTheWholeSet(
        {QStringLiteral("taskset"), QStringLiteral("-c"), QString::number(e2e::FirstProcessor())});
    ASSERT_FALSE(HasFailure());
    const testsupport::Bytes slow = Document(2000, {kWholeSet, kInsideTheSet});
    const QImage full = Render(slow);
    const QString path = File(QStringLiteral("slow.tsn"));
    testsupport::WriteBytes(path.toStdString(), slow);

    const testsupport::Bytes other = Document(2000, {kWholeSet});
    const QImage otherImage = Render(other);
    const QString otherPath = File(QStringLiteral("other.tsn"));
    testsupport::WriteBytes(otherPath.toStdString(), other);
    // Opens a document with Ctrl+O; true once the top-left corner of its image shows.
    auto open = [&](const QString& document, const QImage& image) {
        desktop->Key(QStringLiteral("ctrl+o"));
        AnswerFileDialog(QStringLiteral("Open"), document);
        return !HasFatalFailure() &&
               e2e::Eventually(
                   [&] {
                       const QImage corner = x->Grab(QRect(origin, QSize(4, 4)));
                       return e2e::CountDifferences(corner, image.copy(0, 0, 4, 4)) == 0;
                   },
                   e2e::kPatience, 1ms);
    };

    // Once the first columns show the program is stopped, so that the key is pressed inside the
    // render however fast the machine; should the render have ended first, another document is
    // shown and this one opened again.
    std::optional<int> rendered;
    QImage copied;
    for (int attempt = 0; attempt < 10 && (!rendered || *rendered == full.width()); ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(open(otherPath, otherImage));
        }
        const QByteArray before = ClipboardStamp();
        ASSERT_TRUE(open(path, full)) << "the render never began";
        ASSERT_TRUE(program->Suspend()) << "the program could not be stopped";
        if (GetParam() == EscPress::Tap) {
            desktop->Key(QStringLiteral("Escape"));
        } else {
            desktop->KeyDown(QStringLiteral("Escape"));
        }
        program->Resume();
        desktop->Key(QStringLiteral("ctrl+c"));
        copied = WaitForClipboardImage(full.size(), before);
        desktop->KeyUp(QStringLiteral("Escape"));
        ASSERT_EQ(copied.size(), full.size()) << "no image of the document's size was copied";
        rendered = e2e::RenderedColumns(copied, full);
        ASSERT_TRUE(rendered) << "the copy is not the image's first columns followed by white";
    }
    EXPECT_LT(*rendered, full.width()) << "Esc never stopped a render";
    EXPECT_GT(*rendered, 0);
    const QRect shown(origin, QSize(300, 300));
    EXPECT_EQ(e2e::CountDifferences(x->Grab(shown), copied.copy(0, 0, 300, 300)), 0)
        << "the window does not show the partial image";
}

INSTANTIATE_TEST_SUITE_P(TappedOrHeld, StoppingARender,
                         ::testing::Values(EscPress::Tap, EscPress::Hold),
                         [](const ::testing::TestParamInfo<EscPress>& press) {
                             return press.param == EscPress::Tap ? "Tapped" : "Held";
                         });

}  // namespace

#include <QFileInfo>

#include "support/E2eTest.h"

namespace {

using e2e::E2eTest;

using Installation = E2eTest;

TEST_F(Installation, PutsBothProgramsUnderThePrefixAndTheInstalledProgramRuns) {
    const QString prefix = File(QStringLiteral("prefix"));
    const e2e::ToolResult installed =
        e2e::RunTool(QStringLiteral(CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(TESSARON_BINARY_DIR),
                      QStringLiteral("--prefix"), prefix},
                     Environment());
    ASSERT_TRUE(installed.Ok()) << installed.err.toStdString();
    for (const QString& name : {QStringLiteral("tessaron"), QStringLiteral("tessaron-render")}) {
        EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/") + name).isExecutable())
            << name.toStdString();
    }

    e2e::Program& started = *programs.emplace_back(std::make_unique<e2e::Program>(
        prefix + QStringLiteral("/bin/tessaron"), QStringList(), Environment()));
    EXPECT_FALSE(MainWindow(started, QStringLiteral("Untitled - Tessaron")).isEmpty());
    EXPECT_TRUE(WaitForImage(Render(e2e::Document(100, {e2e::kWholeSet}))));
}

}  // namespace

/*
 * Checks how the help page is found and handed to the system's xdg-open, and that each kind of
 * failure calls the callback once. FakeOpener puts a script in place of the real opener, so that
 * the test can read what was asked for or make the opener fail.
 */
#include "platform/help/HelpTopics.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QProcess>
#include <string>

#include "support/QtFiles.h"
#include "support/QtWait.h"
#include "support/TestSupport.h"

namespace {

// Puts an xdg-open of that script first on PATH while it lives.
class FakeOpener {
public:
    explicit FakeOpener(const std::string& script) {
        testsupport::WriteScript(QString::fromStdString(m_dir.File("xdg-open")),
                                 QByteArray::fromStdString(script));
    }
    // What the opener was asked to open.
    std::string Notes() const { return m_dir.File("opened.txt"); }

private:
    // Declared before m_path, whose initialiser reads this folder's path.
    testsupport::TempDir m_dir;
    const testsupport::ScopedVariable m_path{
        "PATH", m_dir.Path().string() + ":" + qgetenv("PATH").toStdString()};
};

TEST(HelpTopics, TheFirstFolderWithTheTopicsPageOpensAndAFailingOpenerIsReported) {
    testsupport::TempDir dir;
    const QString empty = QString::fromStdString(dir.File("empty"));
    const QString installed = QString::fromStdString(dir.File("share"));
    QDir().mkpath(empty);
    QDir().mkpath(installed);
    // A folder that exists but has no index.html does not count.
    EXPECT_EQ(platform::FindHelpTopics({empty, installed}), "");
    testsupport::WriteBytes(dir.File("share/index.html"), {'<', 'p', '>'});
    QObject owner;
    int failures = 0;
    const auto failed = [&] { ++failures; };

    {
        // The script writes its argument to a file beside itself, where Notes() points.
        const FakeOpener opener("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/opened.txt\"\n");
        platform::OpenHelpTopics({empty, installed}, owner, failed);
        // Once the process object is gone, the opener has ended and its file can be read.
        EXPECT_EVENTUALLY(owner.findChildren<QProcess*>().isEmpty());
        const testsupport::Bytes notes = testsupport::ReadBytes(opener.Notes());
        EXPECT_EQ(std::string(notes.begin(), notes.end()),
                  (installed + "/index.html\n").toStdString());
        EXPECT_EQ(failures, 0);
        platform::OpenHelpTopics({empty}, owner, failed);
        // A missing page is reported before the call returns, so no wait is needed; the two
        // failures below arrive later.
        EXPECT_EQ(failures, 1) << "no page";
    }
    {
        const FakeOpener opener("#!/bin/sh\nexit 4\n");
        platform::OpenHelpTopics({installed}, owner, failed);
        EXPECT_EVENTUALLY(failures == 2) << "the opener failed";
    }
    // PATH now holds only an empty folder, so no xdg-open can be found.
    const testsupport::ScopedVariable noOpener("PATH", dir.File("empty"));
    platform::OpenHelpTopics({installed}, owner, failed);
    EXPECT_EVENTUALLY(failures == 3) << "no opener";
}

}  // namespace

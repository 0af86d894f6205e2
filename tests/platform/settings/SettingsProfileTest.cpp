/*
 * Runs platform::SettingsProfile against real files in temporary folders. Several tests write
 * through one profile, end its scope and read through a second on the same path, so a value has to
 * outlive the object that wrote it. QSettings in its native format gives a view of the same file
 * that does not pass through the profile. The later tests put a pipe, a folder or a full disk in
 * the way and check that NotUsedReason tells of a file set aside, while FailedFile names one that
 * a write missed.
 */
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <memory>

#include "support/TestSupport.h"

TEST(SettingsProfile, KeepsIntegersBySectionAndEntry) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    {
        platform::SettingsProfile profile(file);
        EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 100), 100);
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "Resolution", -640));
    }
    platform::SettingsProfile again(file);
    // The stored -640 differs from the default, so a lost value cannot pass for a kept one, and
    // its sign has to survive too.
    EXPECT_EQ(again.GetProfileInt("Settings", "Resolution", 100), -640);
    // The same entry under another section gives that call's default, 7 and not -640: the section
    // is part of the key.
    EXPECT_EQ(again.GetProfileInt("Other", "Resolution", 7), 7);
}

TEST(SettingsProfile, AValueThatIsNoNumberReadsAsTheDefault) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // The temporary QSettings is destroyed at the end of this statement and writes its value out
    // then, before the profile opens the file.
    QSettings(file, QSettings::NativeFormat).setValue("Settings/Resolution", "many");
    platform::SettingsProfile profile(file);
    EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 100), 100);
}

TEST(SettingsProfile, KeepsStringsAndRemovesAWholeSection) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // In the INI text that QSettings writes, a bare comma separates the items of a list, so this
    // name comes back whole only if it is quoted or escaped.
    const std::string path = "/home/me/Sea Horse, é & co.tsn";
    {
        platform::SettingsProfile profile(file);
        EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "none"), "none");
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", path));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File2", "/b.tsn"));
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "Resolution", 300));
    }
    platform::SettingsProfile again(file);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1", ""), path);
    EXPECT_TRUE(again.RemoveSection("Recent File List"));
    // File2 was never named in the removal, so its loss shows that the whole section went, while
    // the entry in Settings below stays.
    EXPECT_EQ(again.GetProfileString("Recent File List", "File2", "gone"), "gone");
    EXPECT_EQ(again.GetProfileInt("Settings", "Resolution", 100), 300);
}

// A file name in another encoding than UTF-8 is kept as the file system's bytes, and a UTF-8
// one stays readable text in the file.
TEST(SettingsProfile, KeepsStringsThatAreNotUtf8ByteForByte) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // None of these bytes is valid UTF-8 here: e9 would need two continuation bytes but a space
    // follows, and ff and fe occur nowhere in UTF-8.
    const std::string latin1 = "/home/me/Caf\xe9 \xff\xfe.tsn";
    // c3 opens a two-byte sequence and the string ends there, so a decoder that merely waits for
    // the next byte would drop it without an error.
    const std::string truncated = "/home/me/\xc3";
    {
        platform::SettingsProfile profile(file);
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", latin1));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File2", truncated));
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File3", "/home/me/é.tsn"));
    }
    platform::SettingsProfile again(file);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File1", ""), latin1);
    EXPECT_EQ(again.GetProfileString("Recent File List", "File2", ""), truncated);
    // Read with QSettings, because the profile would undo its own encoding and hide that the text
    // had become unreadable in the file.
    EXPECT_EQ(QSettings(file, QSettings::NativeFormat).value("Recent File List/File3").toString(),
              QString::fromUtf8("/home/me/é.tsn"));
}

TEST(SettingsProfile, RemovingAllDeletesTheFileAndAFolderLeftEmpty) {
    QTemporaryDir home;
    const QString company = home.filePath("Orvanta");
    {
        platform::SettingsProfile profile(company + "/Tessaron.conf");
        profile.WriteProfileInt("Settings", "Resolution", 640);
        EXPECT_TRUE(profile.RemoveAll());
    }
    EXPECT_FALSE(QFile::exists(company + "/Tessaron.conf"));
    EXPECT_FALSE(QFile::exists(company));

    // The second round starts with the folder gone, so the write has to make it again. A
    // neighbour's file then keeps the folder from being empty, and RemoveAll has to leave both.
    platform::SettingsProfile profile(company + "/Tessaron.conf");
    profile.WriteProfileInt("Settings", "Resolution", 640);
    QSettings(company + "/Other.conf", QSettings::NativeFormat).setValue("a", 1);
    EXPECT_TRUE(profile.RemoveAll());
    EXPECT_TRUE(QFile::exists(company + "/Other.conf"));
}

namespace {

// Makes the profile on another thread, so that one that waits on a pipe fails the test instead
// of holding it: the pipe is then opened for writing, which lets the wait end.
std::unique_ptr<platform::SettingsProfile> ProfileWithoutWaiting(const QString& file,
                                                                 const QString& pipe) {
    // The launch policy matters: a deferred task would run only inside get(), on this thread, and
    // the timed wait below could not guard it.
    auto made = std::async(std::launch::async,
                           [&] { return std::make_unique<platform::SettingsProfile>(file); });
    if (made.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // This failure does not end the function, since the thread must still be freed. Opening
        // the pipe without blocking succeeds if a reader waits there, and otherwise returns an
        // error instead of hanging in its turn.
        ADD_FAILURE() << "the profile waits on " << pipe.toStdString();
        ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
    }
    // The thread holds references to this function's parameters, so it has to finish before the
    // return.
    return made.get();
}

// A path that cannot be examined counts as no pipe, so a pipe that was removed fails the check as
// well.
bool IsPipe(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

// A named pipe at the file's path, or at its lock file's, is never opened: the run goes on with
// the defaults and keeps its values for itself, and removing all leaves the pipe where it is.
TEST(SettingsProfile, APipeAtTheFilesPathIsLeftAloneAndTheDefaultsServe) {
    for (const char* pipeName : {"Tessaron.conf", "Tessaron.conf.lock"}) {
        SCOPED_TRACE(pipeName);
        QTemporaryDir dir;
        const QString file = dir.filePath("Tessaron.conf");
        const QString pipe = dir.filePath(pipeName);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const auto profile = ProfileWithoutWaiting(file, pipe);
        // The reason names the obstacle itself: in the second round that is the lock file,
        // although the settings path is free.
        EXPECT_NE(profile->NotUsedReason().find(pipe.toStdString() + " is not a regular file"),
                  std::string::npos)
            << profile->NotUsedReason();
        EXPECT_EQ(profile->GetProfileInt("Settings", "Resolution", 100), 100);
        // The write counts as a success with no file behind it, and the next read gives 300
        // instead of the default.
        EXPECT_TRUE(profile->WriteProfileInt("Settings", "Resolution", 300));
        EXPECT_EQ(profile->GetProfileInt("Settings", "Resolution", 100), 300);
        EXPECT_TRUE(profile->RemoveAll());
        // A file that is not used is not a file that failed, so this stays empty even after a
        // write and a removal.
        EXPECT_EQ(profile->FailedFile(), "");
        EXPECT_TRUE(IsPipe(pipe));
    }
}

TEST(SettingsProfile, AFolderAtTheFilesPathIsLeftAlone) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    ASSERT_TRUE(QDir().mkdir(file));
    platform::SettingsProfile profile(file);
    EXPECT_NE(profile.NotUsedReason(), "");
    EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/a.tsn"));
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// The user's file is found under $XDG_CONFIG_HOME, else under the home's .config.
TEST(SettingsProfile, TheUserProfileLivesUnderTheConfigurationHome) {
    QTemporaryDir home;
    for (const bool fromHome : {false, true}) {
        const testsupport::ScopedVariable config(
            "XDG_CONFIG_HOME", fromHome ? "" : QFile::encodeName(home.path()).toStdString());
        // When the first variable is to decide, the home points to a folder that does not hold the
        // expected path, so a wrong choice between the two cannot pass.
        const testsupport::ScopedVariable homeVariable(
            "HOME", fromHome ? QFile::encodeName(home.path()).toStdString() : "/nowhere");
        const QString expected =
            home.filePath(fromHome ? ".config/Orvanta/Tessaron.conf" : "Orvanta/Tessaron.conf");
        platform::SettingsProfile profile("Orvanta", "Tessaron");
        EXPECT_EQ(profile.NotUsedReason(), "");
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "Resolution", 640));
        EXPECT_EQ(QSettings(expected, QSettings::NativeFormat).value("Settings/Resolution").toInt(),
                  640);
    }
}

// A write that cannot reach the disk is no success, and the profile names the file it missed.
TEST(SettingsProfile, AWriteToAFullDiskFailsAndNamesTheFile) {
    const testsupport::SmallDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk can be mounted here";
    }
    const QString file = QString::fromStdString(disk.File("Tessaron.conf"));
    platform::SettingsProfile profile(file);
    // Checked before the disk is filled, so that the name found at the end can only come from the
    // write that failed.
    EXPECT_EQ(profile.FailedFile(), "");
    disk.Fill();
    EXPECT_FALSE(profile.WriteProfileString("Recent File List", "File1", std::string(8192, 'a')));
    EXPECT_EQ(profile.FailedFile(), file.toStdString());
}

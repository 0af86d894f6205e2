/*
 * Writes integers and strings through a settings profile, then reads them back through a second
 * profile or a plain QSettings on the same file. Each test works in its own temporary folder, so
 * the user's real settings stay untouched. Missing or unusable values must give the default passed
 * by the caller, and removal is checked for what it leaves behind as well as for what it takes.
 */
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

TEST(SettingsProfile, KeepsIntegersBySectionAndEntry) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    {
        // The block destroys this profile before the next one opens the file, so the value has to
        // outlive the object that wrote it.
        platform::SettingsProfile profile(file);
        EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 100), 100);
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "Resolution", -640));
    }
    platform::SettingsProfile again(file);
    EXPECT_EQ(again.GetProfileInt("Settings", "Resolution", 100), -640);
    // The same entry name in another section is a different value, so the default 7 comes back and
    // not -640.
    EXPECT_EQ(again.GetProfileInt("Other", "Resolution", 7), 7);
}

TEST(SettingsProfile, TheUserProfileLivesUnderTheCompanyAndApplicationNames) {
    QTemporaryDir home;
    // Must come before the profile is built: setPath affects only QSettings objects created after
    // it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    platform::SettingsProfile profile("Orvanta", "Tessaron");
    profile.WriteProfileInt("Settings", "Resolution", 640);
    // Reading with plain QSettings pins the layout: the section and the entry are joined by a
    // slash into one key.
    QSettings stored(home.filePath("Orvanta/Tessaron.conf"), QSettings::NativeFormat);
    EXPECT_TRUE(QFile::exists(home.filePath("Orvanta/Tessaron.conf")));
    EXPECT_EQ(stored.value("Settings/Resolution").toInt(), 640);
}

TEST(SettingsProfile, AValueThatIsNoNumberReadsAsTheDefault) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // The temporary is destroyed at the end of this statement, which writes the text out before
    // the profile opens the file.
    QSettings(file, QSettings::NativeFormat).setValue("Settings/Resolution", "many");
    platform::SettingsProfile profile(file);
    // A plain toInt would turn "many" into 0; the caller's 100 must come back instead.
    EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 100), 100);
}

TEST(SettingsProfile, KeepsStringsAndRemovesAWholeSection) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // The comma matters because QSettings reads an unquoted one in an INI file as a list
    // separator; the é checks text outside ASCII.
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
    // Removing the section takes its entries with it, while the integer in the other section
    // stays.
    EXPECT_TRUE(again.RemoveSection("Recent File List"));
    EXPECT_EQ(again.GetProfileString("Recent File List", "File2", "gone"), "gone");
    EXPECT_EQ(again.GetProfileInt("Settings", "Resolution", 100), 300);
}

// A file name in another encoding than UTF-8 is kept as the file system's bytes, and a UTF-8
// one stays readable text in the file.
TEST(SettingsProfile, KeepsStringsThatAreNotUtf8ByteForByte) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Tessaron.conf");
    // 0xe9 followed by a space is not valid UTF-8, and 0xff and 0xfe never occur in it, so a plain
    // conversion to QString would lose these bytes.
    const std::string latin1 = "/home/me/Caf\xe9 \xff\xfe.tsn";
    // 0xc3 opens a two-byte sequence that the end of the string cuts off, so the incomplete tail
    // must survive too.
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
    // Read past the profile, to see the stored form itself and not what GetProfileString makes of
    // it.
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
    // Checked after the profile is destroyed, so its destructor must not bring the file or the
    // folder back.
    EXPECT_FALSE(QFile::exists(company + "/Tessaron.conf"));
    EXPECT_FALSE(QFile::exists(company));

    // The folder is gone by now, so this write has to create it again.
    platform::SettingsProfile profile(company + "/Tessaron.conf");
    profile.WriteProfileInt("Settings", "Resolution", 640);
    // A second file keeps the folder from being empty, so RemoveAll may not take the folder or
    // this file.
    QSettings(company + "/Other.conf", QSettings::NativeFormat).setValue("a", 1);
    EXPECT_TRUE(profile.RemoveAll());
    EXPECT_TRUE(QFile::exists(company + "/Other.conf"));
}

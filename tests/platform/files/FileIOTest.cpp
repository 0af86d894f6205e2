#include "platform/files/FileWriter.h"

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "support/TestSupport.h"

using platform::FileError;
using testsupport::Bytes;
using testsupport::TempDir;

TEST(FileIO, ReadsAFileAsFarAsAsked) {
    TempDir dir;
    Bytes bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    }
    testsupport::WriteBytes(dir.File("a.tsn"), bytes);
    platform::ReadableFile file;
    ASSERT_EQ(file.Open(dir.File("a.tsn")), FileError::None);
    EXPECT_EQ(file.Length(), bytes.size());
    Bytes read(70000);
    ASSERT_EQ(file.Read(read), read.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin()));
    EXPECT_EQ(file.Read(read), 30000u);
    EXPECT_EQ(file.Read(read), 0u);
}

FileError OpenError(const std::string& path) {
    platform::ReadableFile file;
    return file.Open(path);
}

TEST(FileIO, OpenFailuresNameTheirCause) {
    TempDir dir;
    testsupport::WriteBytes(dir.File("file"), {1});
    // A named pipe must be refused at once, not waited on.
    ASSERT_EQ(::mkfifo(dir.File("pipe.tsn").c_str(), 0600), 0);
    EXPECT_EQ(OpenError(dir.File("missing.tsn")), FileError::NotFound);
    EXPECT_EQ(OpenError(dir.Path().string()), FileError::AccessDenied);
    EXPECT_EQ(OpenError(dir.File("file") + "/below"), FileError::BadPath);
    EXPECT_EQ(OpenError(dir.File("pipe.tsn")), FileError::AccessDenied);
}

TEST(FileIO, MessagesNameTheFile) {
    EXPECT_EQ(platform::FileErrorMessage(FileError::NotFound, "/x/a.tsn"),
              "/x/a.tsn was not found.");
    EXPECT_EQ(platform::FileErrorMessage(FileError::AccessDenied, "/x/a.tsn"),
              "Access to /x/a.tsn was denied.");
    EXPECT_EQ(platform::FileErrorMessage(FileError::Other, "/x/a.tsn"), "");
}

TEST(FileIO, ReplacesAFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("doc.tsn");
    testsupport::WriteBytes(path, {9, 9, 9, 9, 9});
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(platform::SaveFileBytes(path, Bytes{1, 2, 3}), FileError::None);
    EXPECT_EQ(testsupport::ReadBytes(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    // Nothing but the document is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FileIO, ReplacingThroughASymbolicLinkWritesTheTarget) {
    TempDir dir;
    testsupport::WriteBytes(dir.File("real.tsn"), {7});
    std::filesystem::create_symlink(dir.File("real.tsn"), dir.File("link.tsn"));
    ASSERT_EQ(platform::SaveFileBytes(dir.File("link.tsn"), Bytes{4, 5}), FileError::None);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.tsn")));
    EXPECT_EQ(testsupport::ReadBytes(dir.File("real.tsn")), (Bytes{4, 5}));
}

// A dangling link, also at the end of a chain, stays a link: the file it names is created.
TEST(FileIO, SavingThroughADanglingLinkCreatesItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "sub");
    std::filesystem::create_symlink("sub/../real.tsn", dir.File("link.tsn"));
    std::filesystem::create_symlink(dir.File("link.tsn"), dir.File("chain.tsn"));
    std::filesystem::create_symlink("loop.tsn", dir.File("loop.tsn"));
    ASSERT_EQ(platform::SaveFileBytes(dir.File("chain.tsn"), Bytes{4, 5}), FileError::None);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("chain.tsn")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.tsn")));
    EXPECT_EQ(testsupport::ReadBytes(dir.File("real.tsn")), (Bytes{4, 5}));
    EXPECT_EQ(platform::SaveFileBytes(dir.File("loop.tsn"), Bytes{1}), FileError::BadPath);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("loop.tsn")));
}

TEST(FileIO, ANewFileGetsTheUsualPermissions) {
    TempDir dir;
    const mode_t previous = ::umask(027);
    const FileError error = platform::SaveFileBytes(dir.File("new.tsn"), Bytes{1});
    ::umask(previous);
    ASSERT_EQ(error, FileError::None);
    EXPECT_EQ(std::filesystem::status(dir.File("new.tsn")).permissions(),
              std::filesystem::perms(0640));
}

TEST(FileIO, ANameNearTheLengthLimitCanBeSaved) {
    TempDir dir;
    const std::string path = dir.File(std::string(250, 'n') + ".tsn");
    ASSERT_EQ(platform::SaveFileBytes(path, Bytes{1, 2}), FileError::None);
    EXPECT_EQ(testsupport::ReadBytes(path), (Bytes{1, 2}));
}

// A file its owner may not write is not replaced, although its folder would allow it.
TEST(FileIO, AReadOnlyFileIsNotReplaced) {
    TempDir dir(testsupport::TempParentForOrdinaryUser());
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string path = dir.File("read-only.tsn");
    testsupport::WriteBytes(path, {1});
    ::chmod(path.c_str(), 0444);
    testsupport::GiveToOrdinaryUser(path);
    EXPECT_TRUE(testsupport::AsOrdinaryUser(
        [&] { return platform::SaveFileBytes(path, Bytes{2}) == FileError::AccessDenied; }));
    EXPECT_EQ(testsupport::ReadBytes(path), (Bytes{1}));
}

// In a folder the user may not write, no temporary file can be made: a file the user may write
// is rewritten where it stands, and nothing else is written.
TEST(FileIO, AWritableFileInAFolderThatAllowsNoNewFileIsWrittenInPlace) {
    TempDir dir(testsupport::TempParentForOrdinaryUser());
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string writable = dir.File("doc.tsn");
    const std::string readOnly = dir.File("read-only.tsn");
    testsupport::WriteBytes(writable, Bytes(64, 9));
    testsupport::WriteBytes(readOnly, {1});
    ::chmod(writable.c_str(), 0640);
    ::chmod(readOnly.c_str(), 0444);
    testsupport::GiveToOrdinaryUser(writable);
    testsupport::GiveToOrdinaryUser(readOnly);
    ::chmod(dir.Path().c_str(), 0555);
    struct stat before {};
    ::stat(writable.c_str(), &before);
    EXPECT_TRUE(testsupport::AsOrdinaryUser([&] {
        return platform::SaveFileBytes(writable, Bytes{1, 2, 3}) == FileError::None;
    }));
    EXPECT_TRUE(testsupport::AsOrdinaryUser(
        [&] { return platform::SaveFileBytes(readOnly, Bytes{2}) == FileError::AccessDenied; }));
    EXPECT_TRUE(testsupport::AsOrdinaryUser([&] {
        return platform::SaveFileBytes(dir.File("new.tsn"), Bytes{3}) == FileError::AccessDenied;
    }));
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(testsupport::ReadBytes(writable), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::status(writable).permissions(), std::filesystem::perms(0640));
    struct stat after {};
    ::stat(writable.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(testsupport::ReadBytes(readOnly), (Bytes{1}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(FileIO, SavingIntoAMissingFolderFails) {
    TempDir dir;
    EXPECT_EQ(platform::SaveFileBytes(dir.File("no/such.tsn"), Bytes{1}), FileError::NotFound);
}

// A write that fails part-way (here: the file-size limit) leaves the old file intact.
TEST(FileIO, AFailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.File("doc.tsn");
    const Bytes old(64, 0x11);
    testsupport::WriteBytes(path, old);

    const FileError error = testsupport::WithFileSizeLimit(
        16, [&] { return platform::SaveFileBytes(path, Bytes(1000, 0x22)); });

    EXPECT_NE(error, FileError::None);
    EXPECT_EQ(testsupport::ReadBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

struct SaveFailureCase {
    const char* what;
    bool fullDisk;               // else writes stop at a file-size limit
    bool folderRefusesNewFiles;  // so the file is rewritten in place
    bool secondName;             // a hard link, so the file is rewritten in place
};

void PrintTo(const SaveFailureCase& c, std::ostream* out) {
    *out << c.what;
}

class SaveFailureTable : public ::testing::TestWithParam<SaveFailureCase> {};

// However the save fails, the old file keeps every byte under every name, and nothing is left
// behind.
TEST_P(SaveFailureTable, LeavesTheOldFileByteForByte) {
    const SaveFailureCase& c = GetParam();
    testsupport::SmallDisk disk;
    TempDir plain;
    if (c.fullDisk && !disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    const std::filesystem::path& folder = c.fullDisk ? disk.Path() : plain.Path();
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const std::string path = (folder / "doc.tsn").string();
    const Bytes old(5000, 0x11);
    testsupport::WriteBytes(path, old);
    ::chmod(path.c_str(), 0644);
    testsupport::GiveToOrdinaryUser(path);
    if (c.secondName) {
        std::filesystem::create_hard_link(path, folder / "other.tsn");
    }
    if (c.fullDisk) {
        disk.Fill();
    }
    if (c.folderRefusesNewFiles) {
        ::chmod(folder.c_str(), 0555);
    }
    const FileError expected = c.fullDisk ? FileError::DiskFull : FileError::Other;
    const auto save = [&] { return platform::SaveFileBytes(path, Bytes(20000, 0x22)); };
    const auto check = [&] {
        return (c.fullDisk ? save() : testsupport::WithFileSizeLimit(16, save)) == expected;
    };
    EXPECT_TRUE(c.folderRefusesNewFiles ? testsupport::AsOrdinaryUser(check) : check());
    ::chmod(folder.c_str(), 0755);

    EXPECT_EQ(testsupport::ReadBytes(path), old);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    names.erase(".filler");
    EXPECT_EQ(names, (c.secondName ? std::set<std::string>{"doc.tsn", "other.tsn"}
                                   : std::set<std::string>{"doc.tsn"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureTable,
    ::testing::Values(SaveFailureCase{"full disk, beside", true, false, false},
                      SaveFailureCase{"full disk, in place", true, true, false},
                      SaveFailureCase{"full disk, a second name", true, false, true},
                      SaveFailureCase{"size limit, in place", false, true, false},
                      SaveFailureCase{"size limit, a second name", false, false, true}));

// Every name of a file with several sees the new document, which is still the one file.
TEST(FileIO, AFileWithSeveralNamesIsRewrittenUnderAllOfThem) {
    TempDir dir;
    testsupport::WriteBytes(dir.File("a.tsn"), Bytes(64, 9));
    std::filesystem::create_hard_link(dir.File("a.tsn"), dir.File("b.tsn"));
    ASSERT_EQ(platform::SaveFileBytes(dir.File("a.tsn"), Bytes{1, 2, 3}), FileError::None);
    EXPECT_EQ(testsupport::ReadBytes(dir.File("b.tsn")), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::hard_link_count(dir.File("a.tsn")), 2u);
}

// Root saving a user's file leaves it the user's, with the user's group.
TEST(FileIO, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    TempDir dir;
    const std::string path = dir.File("doc.tsn");
    testsupport::WriteBytes(path, {9});
    ::chmod(path.c_str(), 02640);
    ASSERT_EQ(::chown(path.c_str(), testsupport::kOrdinaryUser, testsupport::kOrdinaryUser), 0);
    ASSERT_EQ(platform::SaveFileBytes(path, Bytes{1, 2}), FileError::None);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, testsupport::kOrdinaryUser);
    EXPECT_EQ(info.st_gid, testsupport::kOrdinaryUser);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
}

// A named pipe (or any file that is not a regular one) is neither opened nor replaced.
TEST(FileIO, AFileThatIsNotARegularOneIsLeftAlone) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    EXPECT_EQ(platform::SaveFileBytes(dir.File("pipe"), Bytes{1}), FileError::AccessDenied);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// In a folder anyone may write to but only owners may delete from (as /tmp), a link is followed
// only when the saving user or the folder's owner owns it. Another user's link, also a dangling
// one, is refused as the system refuses it, and nothing is written anywhere.
TEST(FileIO, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a link to another user";
    }
    constexpr uid_t kUser = 0;
    constexpr uid_t kOther = testsupport::kOrdinaryUser;
    constexpr uid_t kThird = 54321;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    for (const Case& c : {Case{"another user's link", 01777, kUser, kOther, false},
                          Case{"a third user's link", 01777, kOther, kThird, false},
                          Case{"the user's own link", 01777, kOther, kUser, true},
                          Case{"the folder owner's link", 01777, kOther, kOther, true},
                          Case{"a folder that is not sticky", 0777, kUser, kOther, true},
                          Case{"a folder only its owner writes", 01755, kUser, kOther, true}}) {
        SCOPED_TRACE(c.name);
        TempDir shared;
        TempDir mine;
        ASSERT_EQ(::chown(shared.Path().c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.Path().c_str(), c.folderMode), 0);
        const std::string victim = mine.File("victim.txt");
        testsupport::WriteBytes(victim, {7, 7});
        for (const std::string& target : {victim, mine.File("missing.txt")}) {
            const std::string link = shared.File("report.tsn");
            std::filesystem::remove(link);
            std::filesystem::create_symlink(target, link);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
            const FileError saved = platform::SaveFileBytes(link, Bytes{1, 2});
            EXPECT_EQ(saved, c.followed ? FileError::None : FileError::AccessDenied) << target;
            EXPECT_EQ(std::filesystem::exists(target), c.followed || target == victim);
            EXPECT_TRUE(std::filesystem::is_symlink(link));
        }
        EXPECT_EQ(testsupport::ReadBytes(victim), (c.followed ? Bytes{1, 2} : Bytes{7, 7}));
    }
}

// A save killed part-way leaves its temporary file beside the document: the next save removes
// the user's own ones whose process is gone, and nothing else.
TEST(FileIO, ASaveRemovesTheTemporariesOfProcessesThatAreGone) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    std::string prefix(1, '.');
    prefix += std::string_view(program_invocation_short_name).substr(0, 16);
    prefix += '-';
    const std::string stale = prefix + std::to_string(gone) + "-0-12345";
    const std::set<std::string> kept{prefix + std::to_string(::getpid()) + "-7-1",  // running
                                     prefix + std::to_string(gone) + "-0",          // not ours
                                     prefix + std::to_string(gone) + "-0-1x",
                                     ".other-" + std::to_string(gone) + "-0-1", "doc.tsn"};
    for (const std::string& name : kept) {
        testsupport::WriteBytes(dir.File(name), {1});
    }
    testsupport::WriteBytes(dir.File(stale), Bytes(4096, 1));
    std::set<std::string> expected = kept;
    if (::geteuid() == 0) {  // another user's file stays, whoever left it
        const std::string others = prefix + std::to_string(gone) + "-1-1";
        testsupport::WriteBytes(dir.File(others), {1});
        testsupport::GiveToOrdinaryUser(dir.File(others));
        expected.insert(others);
    }
    ASSERT_EQ(platform::SaveFileBytes(dir.File("doc.tsn"), Bytes{2}), FileError::None);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, expected);
}

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kThisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kThisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kThisArchitecture = 0;
#endif

// From here on every write() to a descriptor from 3 up fails with EIO, as on a failing disk;
// false where the system takes no such filter.
bool FailEveryWriteToAFile() {
    sock_filter steps[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kThisArchitecture, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(steps)), steps};
    return kThisArchitecture != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// A file rewritten in place keeps its old bytes until the new ones are written over them: when
// the first write fails, nothing of the old file is lost (no cut to nothing beforehand).
TEST(FileIO, AnInPlaceSaveWhoseWritesFailKeepsTheOldBytes) {
    TempDir dir;
    const std::string path = dir.File("doc.tsn");
    const Bytes old(5000, 0x11);
    testsupport::WriteBytes(path, old);
    std::filesystem::create_hard_link(path, dir.File("other.tsn"));  // so it is done in place
    const pid_t child = ::fork();
    if (child == 0) {
        if (!FailEveryWriteToAFile()) {
            ::_exit(2);
        }
        ::_exit(platform::SaveFileBytes(path, Bytes(5000, 0x22)) == FileError::Other ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no system-call filter can be set here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::ReadBytes(path), old);
}

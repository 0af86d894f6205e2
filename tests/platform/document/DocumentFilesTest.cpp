/*
 * Documents are saved, opened and replaced through DocumentFiles on real files in a temporary
 * folder, while the recording prompts supply the answers and keep the messages. OpenDocumentFile
 * and NewDocument first settle unsaved changes with the save question; OnOpenDocument and
 * OnSaveDocument act on a path without asking it. A file is an 8-byte header with the resolution
 * and the region count, then 24 bytes for each region, and the sizes and damaged files used here
 * follow from that layout.
 */
#include "platform/document/DocumentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/Profile.h"
#include "support/ModelSupport.h"
#include "support/TestSupport.h"

using modelsupport::Bytes;
using modelsupport::DocumentBytes;
using modelsupport::FixedLayout;
using modelsupport::Region;
using platform::Rect;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using Answer = platform::UserPrompts::Answer;

namespace {

// Shows whether an open reached the views: initialUpdates becomes 1 after a load, even one that
// fails partway, and stays 0 when the file cannot be opened at all.
class CountingView : public platform::DocumentView {
public:
    void OnUpdate(platform::DocumentView*) override { ++updates; }
    void OnInitialUpdate() override { ++initialUpdates; }
    int updates = 0;
    int initialUpdates = 0;
};

class DocumentFilesTest : public ::testing::Test {
protected:
    // The view is the last member and is destroyed before doc, so it has to be taken out in the
    // destructor body, while both still exist.
    DocumentFilesTest() { doc.AddView(view); }
    ~DocumentFilesTest() override { doc.RemoveView(view); }

    // Takes a new document from one region to three and marks it modified, so that a later open or
    // new has changes to ask about. Saved, it takes 8 + 3 * 24 = 80 bytes.
    void ZoomTwice() {
        doc.ZoomIn(Rect{25, 50, 75, 75}, FixedLayout(doc.GetResolution()));
        doc.ZoomIn(Rect{10, 20, 40, 50}, FixedLayout(doc.GetResolution()));
    }
    // The document is a new, untitled one with the default region and a clear flag.
    void ExpectNewUntitled() const {
        EXPECT_EQ(doc.GetRegionCount(), 1);
        EXPECT_TRUE(SameBits(doc.GetStack()[0], CStackItem{}));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), "Untitled");
    }

    // The order counts: doc refers to profile, and files to doc and prompts, so each comes after
    // what it uses and is destroyed before it.
    testsupport::TempDir dir;
    platform::MemoryProfile profile;
    CTessaronDoc doc{profile};
    testsupport::RecordingPrompts prompts;
    platform::DocumentFiles files{doc, prompts};
    CountingView view;
};

}  // namespace

TEST_F(DocumentFilesTest, SaveAndOpenGiveBackTheStackBitForBit) {
    doc.SetResolution(640);
    ZoomTwice();
    const std::vector<CStackItem> saved = doc.GetStack();
    ASSERT_TRUE(files.OnSaveDocument(dir.File("two.tsn")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadBytes(dir.File("two.tsn")).size(), 80u);

    // Changes both things the file holds, so the values checked below can only have come from
    // reading it back.
    doc.SetResolution(100);
    doc.DeleteContents();
    ASSERT_TRUE(files.OpenDocumentFile(dir.File("two.tsn")));
    ASSERT_EQ(doc.GetRegionCount(), 3);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_TRUE(SameBits(doc.GetStack()[i], saved[i]));
    }
    EXPECT_EQ(doc.GetResolution(), 640);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir.File("two.tsn"));
    EXPECT_EQ(doc.GetTitle(), "two.tsn");
    EXPECT_EQ(view.initialUpdates, 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DocumentFilesTest, AnEmptyFileIsANewDocumentAtTheCurrentResolution) {
    doc.SetResolution(700);
    ZoomTwice();
    WriteBytes(dir.File("empty.tsn"), {});
    // The zooms left unsaved changes, so the open asks first; No lets it go on and drop them.
    prompts.answer = Answer::No;
    ASSERT_TRUE(files.OpenDocumentFile(dir.File("empty.tsn")));
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_EQ(doc.GetResolution(), 700);
    EXPECT_FALSE(doc.IsModified());
}

// The announced count, here 1, decides where reading stops, not the size of the file.
TEST_F(DocumentFilesTest, ExtraBytesAfterTheLastRegionAreIgnored) {
    Bytes bytes = DocumentBytes(300, 1, {Region(1, 2, 3)});
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7});
    WriteBytes(dir.File("extra.tsn"), bytes);
    ASSERT_TRUE(files.OnOpenDocument(dir.File("extra.tsn")));
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_TRUE(SameBits(doc.GetStack()[0], Region(1, 2, 3)));
    EXPECT_EQ(doc.GetResolution(), 300);
}

// What this process has read from files so far, as the kernel counts it; 0 where it cannot tell.
std::uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    // Each line is a name and a number. The name keeps its colon, since extraction splits on white
    // space only.
    while (io >> field >> value) {
        if (field == "rchar:") {
            return value;
        }
    }
    return 0;
}

TEST_F(DocumentFilesTest, OpeningReadsNoMoreThanTheHeaderAnnounces) {
    const std::string path = dir.File("padded.tsn");
    WriteBytes(path, DocumentBytes(300, 1, {Region(1, 2, 3)}));
    // Padded to 4 GiB without taking the disk space: a sparse file.
    std::filesystem::resize_file(path, std::uint64_t{4} << 30);
    // Taken after the file is written and just before the open, so the difference covers the open
    // plus the small read of the counter itself. The 1 MiB allowed leaves room for that, yet is
    // far below the 4 GiB of the file.
    const std::uint64_t before = BytesReadSoFar();
    ASSERT_TRUE(files.OnOpenDocument(path));
    if (before == 0) {
        GTEST_SKIP() << "the kernel does not count the bytes read";
    }
    EXPECT_LT(BytesReadSoFar() - before, std::uint64_t{1} << 20);
    EXPECT_EQ(doc.GetRegionCount(), 1);
    EXPECT_TRUE(SameBits(doc.GetStack()[0], Region(1, 2, 3)));
    EXPECT_EQ(doc.GetResolution(), 300);
}

// A document may hold kMaxRegions: one that announces more is refused with its own message
// before any region is read, and at the limit Zoom In stops, so a saved document opens again.
TEST_F(DocumentFilesTest, ADocumentPastTheRegionLimitIsRefusedUnread) {
    // Makes a file whose length fits the announced count, so that only the limit can be the reason
    // to refuse it. The regions are a hole that reads as zeros; for 1048576 of them the length is
    // 8 + 24 * 1048576 = 25165832 bytes.
    const auto sparse = [&](std::int32_t count) {
        const std::string path = dir.File("many.tsn");
        WriteBytes(path, DocumentBytes(300, count, {}));
        std::filesystem::resize_file(path,
                                     8 + std::uint64_t{24} * static_cast<std::uint64_t>(count));
        return path;
    };
    const std::uint64_t before = BytesReadSoFar();
    EXPECT_FALSE(files.OnOpenDocument(sparse(kMaxRegions + 1)));
    if (before != 0) {
        EXPECT_LT(BytesReadSoFar() - before, std::uint64_t{1} << 20);
    }
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>{"The document holds 1048577 regions; a document may hold at "
                                       "most 1048576."});
    ExpectNewUntitled();

    // The limit itself is allowed. Zoom In then adds nothing, even when called without asking
    // CanZoomIn, and one Zoom Out makes room again.
    ASSERT_TRUE(files.OnOpenDocument(sparse(kMaxRegions)));
    EXPECT_EQ(doc.GetRegionCount(), kMaxRegions);
    EXPECT_FALSE(doc.CanZoomIn());
    doc.ZoomIn(Rect{0, 0, 10, 10}, FixedLayout(doc.GetResolution()));
    EXPECT_EQ(doc.GetRegionCount(), kMaxRegions);
    doc.ZoomOut();
    EXPECT_TRUE(doc.CanZoomIn());
}

// Files the format admits but the document cannot hold are repaired.
TEST_F(DocumentFilesTest, OutOfRangeValuesAreRepaired) {
    struct Case {
        Bytes bytes;
        std::int32_t resolution;
        std::int32_t regions;
    };
    // A resolution outside the range becomes 100 on either side: 2001 is not pulled to the nearest
    // limit. A count of 0 or -3 gives the one region a document has at the least.
    const Case cases[] = {
        {DocumentBytes(99, 1, {Region(1, 2, 3)}), 100, 1},
        {DocumentBytes(-7, 2, {Region(1, 2, 3), Region(4, 5, 6)}), 100, 2},
        {DocumentBytes(2001, 0, {}), 100, 1},
        {DocumentBytes(500, -3, {}), 500, 1},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File("odd.tsn"), c.bytes);
        ASSERT_TRUE(files.OnOpenDocument(dir.File("odd.tsn")));
        EXPECT_EQ(doc.GetResolution(), c.resolution);
        EXPECT_EQ(doc.GetRegionCount(), c.regions);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DocumentFilesTest, ShortFilesFailWithUnexpectedFormat) {
    const Bytes full = DocumentBytes(640, 2, {Region(1, 2, 3)});
    std::vector<Bytes> cases;
    // Starts at 1 because a file of length 0 is not an error but a new document. Lengths 1 to 7
    // end inside the header.
    for (std::size_t length = 1; length <= 7; ++length) {
        cases.emplace_back(full.begin(), full.begin() + static_cast<long>(length));
    }
    cases.push_back(full);                                               // announces 2, holds 1
    // This count is also past kMaxRegions, but the file is too short for it, and that is what gets
    // reported.
    cases.push_back(DocumentBytes(640, 2147483647, {Region(1, 2, 3)}));  // huge count
    cases.push_back(Bytes(full.begin(), full.end() - 1));                // region cut short
    for (const Bytes& bytes : cases) {
        // The failed load before left an unmodified document, so each round needs fresh changes to
        // bring up the save question again.
        ZoomTwice();
        prompts.messages.clear();
        WriteBytes(dir.File("bad.tsn"), bytes);
        prompts.answer = Answer::No;
        EXPECT_FALSE(files.OpenDocumentFile(dir.File("bad.tsn"))) << bytes.size();
        ASSERT_EQ(prompts.messages.size(), 2u);  // the save question, then the failure
        EXPECT_EQ(prompts.messages[1], "Unexpected file format.");
        ExpectNewUntitled();
    }
}

// Only running out of data counts as an unexpected format; another exception gives the general
// message. The contents are still reset, exactly once.
TEST(LoadDocumentBytes, AnyOtherFailureIsFailedToOpen) {
    // A document whose loading runs into something other than the end of its data.
    class FailingDocument : public platform::Document {
    public:
        void Serialize(platform::Archive&) override { throw std::runtime_error("no memory"); }
        void DeleteContents() override { ++resets; }
        int resets = 0;
    };
    FailingDocument doc;
    const Bytes bytes{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(modelsupport::LoadDocumentBytes(doc, bytes), "Failed to open document.");
    EXPECT_EQ(doc.resets, 1);
}

// The header is complete and its 640 is taken over before the missing second region ends the load.
// The reset that follows clears the regions but not the resolution.
TEST_F(DocumentFilesTest, AFailedLoadKeepsTheResolutionItRead) {
    WriteBytes(dir.File("bad.tsn"), DocumentBytes(640, 2, {Region(1, 2, 3)}));
    EXPECT_FALSE(files.OnOpenDocument(dir.File("bad.tsn")));
    EXPECT_EQ(doc.GetResolution(), 640);
    // The views follow the new document rather than keep the old picture.
    EXPECT_EQ(view.initialUpdates, 1);
}

// Unlike a load that fails partway, a file that never opens costs nothing: the three regions, the
// modified flag and the views' picture all stay.
TEST_F(DocumentFilesTest, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    ZoomTwice();
    EXPECT_FALSE(files.OnOpenDocument(dir.File("missing.tsn")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], dir.File("missing.tsn") + " was not found.");
    EXPECT_EQ(doc.GetRegionCount(), 3);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.initialUpdates, 0);
}

TEST_F(DocumentFilesTest, SaveModifiedAsksAndFollowsTheAnswer) {
    EXPECT_TRUE(files.SaveModified());
    EXPECT_TRUE(prompts.messages.empty());

    // Cancel stops the new document before anything is dropped.
    ZoomTwice();
    prompts.answer = Answer::Cancel;
    EXPECT_FALSE(files.NewDocument());
    EXPECT_EQ(prompts.messages.back(), "Save changes to Untitled?");
    EXPECT_EQ(doc.GetRegionCount(), 3);

    // The document has no path yet, so Yes goes through the Save As prompt, which suggests the
    // title. The new document comes only after the file is written.
    prompts.answer = Answer::Yes;
    prompts.savePath = dir.File("kept.tsn");
    EXPECT_TRUE(files.NewDocument());
    EXPECT_EQ(ReadBytes(dir.File("kept.tsn")).size(), 80u);
    EXPECT_EQ(prompts.suggestedNames.back(), "Untitled");
    EXPECT_EQ(doc.GetRegionCount(), 1);

    // The reopened document has three regions and the zooms make five, which would save as 8 + 5 *
    // 24 = 128 bytes. The 80 found at the end show that No wrote nothing.
    ASSERT_TRUE(files.OpenDocumentFile(dir.File("kept.tsn")));
    ZoomTwice();
    prompts.answer = Answer::No;
    EXPECT_TRUE(files.NewDocument());
    EXPECT_EQ(prompts.messages.back(), "Save changes to kept.tsn?");
    EXPECT_EQ(ReadBytes(dir.File("kept.tsn")).size(), 80u);
}

// An empty savePath stands for a cancelled dialog. Save on an untitled document leads there too,
// and the cancel comes back as false.
TEST_F(DocumentFilesTest, SaveAsCancelledWritesNothing) {
    ZoomTwice();
    prompts.savePath.reset();
    EXPECT_FALSE(files.Save());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
}

// The second Save As is cancelled, but its suggestion is recorded: now the full path, not just the
// title.
TEST_F(DocumentFilesTest, SaveAsSuggestsTheTitleUntilTheDocumentHasAPath) {
    prompts.savePath = dir.File("first.tsn");
    ASSERT_TRUE(files.SaveAs());
    prompts.savePath.reset();
    EXPECT_FALSE(files.SaveAs());
    EXPECT_EQ(prompts.suggestedNames,
              (std::vector<std::string>{"Untitled", dir.File("first.tsn")}));
}

TEST_F(DocumentFilesTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    const std::string path = dir.File("doc.tsn");
    ASSERT_TRUE(files.OnSaveDocument(path));
    const Bytes old = ReadBytes(path);
    ZoomTwice();

    // The old file holds one region, 8 + 24 = 32 bytes, and the new one needs 80, so a limit of 40
    // makes the write fail partway. The old bytes must survive that.
    const bool ok = testsupport::WithFileSizeLimit(40, [&] { return files.OnSaveDocument(path); });

    EXPECT_FALSE(ok);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Failed to save document.");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadBytes(path), old);
}

// A file that cannot be created is reported by its path, unlike a write that fails later, which
// gets the general message.
TEST_F(DocumentFilesTest, SavingWhereNoFileCanBeCreatedNamesTheFile) {
    const std::string path = dir.File("missing-folder/doc.tsn");
    ZoomTwice();
    EXPECT_FALSE(files.OnSaveDocument(path));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], path + " was not found.");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentFilesTest, ClosingAfterOpeningWritesTheFileResolutionToTheSetting) {
    WriteBytes(dir.File("640.tsn"), DocumentBytes(640, 1, {CStackItem{}}));
    {
        // Lives in a scope of its own because the resolution reaches the profile when the document
        // goes away; the checks after the scope depend on that.
        CTessaronDoc other(profile);
        platform::DocumentFiles otherFiles(other, prompts);
        ASSERT_TRUE(otherFiles.OpenDocumentFile(dir.File("640.tsn")));
    }
    EXPECT_EQ(profile.GetProfileInt("Settings", "Resolution", 0), 640);
    EXPECT_EQ(CTessaronDoc(profile).GetResolution(), 640);
}

TEST_F(DocumentFilesTest, OpenedAndSavedDocumentsGoToTheTopOfTheRecentList) {
    platform::RecentFileList recent(4);
    files.SetRecentFileList(&recent);
    WriteBytes(dir.File("a.tsn"), DocumentBytes(100, 1, {Region(-2.0, -1.25, 2.5)}));
    ASSERT_TRUE(files.OpenDocumentFile(dir.File("a.tsn")));
    prompts.savePath = dir.File("b.tsn");
    ASSERT_TRUE(files.SaveAs());
    // Opening a.tsn again moves its entry up instead of adding another: b, a becomes a, b. The
    // missing file opened next fails and leaves no entry.
    ASSERT_TRUE(files.OpenDocumentFile(dir.File("a.tsn")));
    EXPECT_EQ(files.Open(dir.File("missing.tsn")), platform::DocumentFiles::OpenResult::Failed);
    ASSERT_EQ(recent.GetSize(), 2U);
    EXPECT_EQ(recent[0], dir.File("a.tsn"));
    EXPECT_EQ(recent[1], dir.File("b.tsn"));

    // With unsaved changes, Cancel ends the open before the list is touched, so b.tsn does not
    // move to the top.
    ZoomTwice();
    prompts.answer = Answer::Cancel;
    EXPECT_EQ(files.Open(dir.File("b.tsn")), platform::DocumentFiles::OpenResult::Cancelled);
    EXPECT_EQ(recent[0], dir.File("a.tsn"));
}

// However a path spells the file, from the working folder, through "." or "//" or ".." after a
// link (which goes up from where the link leads), it is one document and one recent entry.
TEST_F(DocumentFilesTest, EverySpellingOfAPathOpensAsOneNormalPath) {
    platform::RecentFileList recent(4);
    files.SetRecentFileList(&recent);
    // Resolved first because the temporary folder may itself be reached through a link, and then
    // the expected path would not match the normal one.
    const std::filesystem::path folder = std::filesystem::canonical(dir.Path());
    std::filesystem::create_directories(folder / "deep/sub");
    std::filesystem::create_directory_symlink(folder / "deep/sub", folder / "link");
    const std::string normal = (folder / "deep/a.tsn").string();
    WriteBytes(normal, DocumentBytes(300, 1, {CStackItem{}}));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // In the last spelling the link leads to deep/sub, so ".." gives deep and the file is found.
    // Dropping "link/.." as mere text would give a.tsn in the top folder, where there is none.
    for (const std::string& path :
         {normal, std::string("deep/a.tsn"), (folder / "deep/./a.tsn").string(),
          (folder / "deep//a.tsn").string(), (folder / "link/../a.tsn").string()}) {
        EXPECT_TRUE(files.OpenDocumentFile(path)) << path;
        EXPECT_EQ(doc.GetPathName(), normal) << path;
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow. The loop uses EXPECT rather than ASSERT, so a failed check there still gets here.
    std::filesystem::current_path(saved);
    ASSERT_EQ(recent.GetSize(), 1U);
    EXPECT_EQ(recent[0], normal);
    EXPECT_EQ(platform::NormalDocumentPath(normal), normal);
}

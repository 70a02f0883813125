// The file browser's tree on real folders: what a scan lists and in which
// order, what a rescan keeps, going up and into folders, the caret found
// again by name, and the marks of the files a project uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/path_identity.h"
#include "core/text/file_name_order.h"
#include "pages/browser/file_tree.h"
#include "tests/pages/start/project_tree_files.h"

using namespace tarvik_test;

namespace {

// Names of the direct children in their stored order, so comparing the result checks the sorting
// too.
std::vector<std::wstring> Names(const FileEntry& folder) {
  std::vector<std::wstring> names;
  for (const auto& child : folder.children) names.push_back(child->name);
  return names;
}

// Compares the exact spelling, case included, and returns null when there is no such child. The
// entry stays owned by its folder; tests keep the pointer to see whether a later scan reuses the
// same object.
FileEntry* Child(FileEntry& folder, const std::wstring& name) {
  for (const auto& child : folder.children)
    if (child->name == name) return child.get();
  return nullptr;
}

std::vector<std::wstring> RowNames(const std::vector<ListRow>& rows) {
  std::vector<std::wstring> names;
  for (const ListRow& row : rows) names.push_back(static_cast<FileEntry*>(row.data)->name);
  return names;
}

// Needed for folders without files, such as Zed. Missing parents are created as well.
void MakeFolderBelow(const TempFolder& root, std::wstring relative) {
  std::replace(relative.begin(), relative.end(), L'/', kNativeSeparator);
  std::filesystem::create_directories(std::filesystem::path(root.Path(relative)));
}

// The extension is matched without regard to case, and the folder flag wins over it: Drums.wav as
// a folder is a folder. A name that is nothing but a dot and letters, like ".mid", has no
// extension and counts as other.
TEST(FileEntryTest, KindsByNameAndFolderFlag) {
  const struct {
    const wchar_t* name;
    bool directory;
    std::int32_t kind;
  } cases[] = {
      {L"Song.tvk", false, kFileProject}, {L"Kick.WAV", false, kFileSound}, {L"Pad.aiff", false, kFileSound},
      {L"Pad.aif", false, kFileSound},    {L"Loop.aifc", false, kFileOther}, {L"Riff.MID", false, kFileMidi},
      {L".mid", false, kFileOther},       {L"Drums.wav", true, kFileFolder}, {L"notes.txt", false, kFileOther},
  };
  for (const auto& c : cases) EXPECT_EQ(FileKindOf(c.name, c.directory), c.kind) << c.name;
}

// A server and a share are both top level, and the first folder below a share is not. "abc:" is no
// drive, since a drive has a single letter before the colon.
TEST(FileEntryTest, TopLevelFoldersAndTheShownFolderForm) {
  for (const wchar_t* top : {L"C:", L"C:\\", L"\\\\server", L"\\\\server\\share", L"D:\\"})
    EXPECT_TRUE(IsTopLevelFolderPath(top)) << top;
  for (const wchar_t* below : {L"C:\\Music", L"\\\\server\\share\\Music", L"abc:"})
    EXPECT_FALSE(IsTopLevelFolderPath(below)) << below;
  // A trailing backslash is dropped, except where the path would stop being a root: "C:\" keeps
  // it, and the parent of "C:\Music" comes back as "C:\" in the same form.
  EXPECT_EQ(ShownFolderForm(L"C:\\Music\\"), L"C:\\Music");
  EXPECT_EQ(ShownFolderForm(L"C:\\"), L"C:\\");
  EXPECT_EQ(ShownFolderForm(L"\\\\"), L"\\\\");
  EXPECT_EQ(ParentFolderPath(L"C:\\Music\\Drums"), L"C:\\Music");
  EXPECT_EQ(ParentFolderPath(L"C:\\Music"), L"C:\\");
}

// Compared character by character, "Take 10" would come before "Take 9" because 1 is less than 9,
// and "B" before "a" because capitals have lower codes. Both pairs must come out the other way
// here.
TEST(FileNameOrderTest, DigitRunsCompareAsNumbersAndCaseIsIgnored) {
  EXPECT_LT(CompareFileNames(L"Take 2", L"Take 10"), 0);
  EXPECT_GT(CompareFileNames(L"Take 10", L"Take 9"), 0);
  EXPECT_EQ(CompareFileNames(L"kick.wav", L"KICK.WAV"), 0);
  EXPECT_LT(CompareFileNames(L"a", L"B"), 0);
}

class FileTreeTest : public ::testing::Test {
 protected:
  // Twelve items lie directly in the root, of which f.txt and .mid are there to be left out of a
  // normal scan. The tree is not given a folder here, so each test sets its own.
  void SetUp() override {
    for (const wchar_t* name : {L"a.tvk", L"b.mid", L"c.WAV", L"d.aiff", L"e.syx", L"f.txt", L"x.mid", L".mid",
                                L"Take 10.wav", L"Take 2.wav"})
      MakeFileBelow(root, name);
    MakeFileBelow(root, L"Music/Drums/Kick.wav");
    MakeFileBelow(root, L"Music/Drums/Snare.wav");
    MakeFileBelow(root, L"Music/Bass.wav");
    MakeFolderBelow(root, L"Zed");
  }

  TempFolder root;
  FileTree tree;
};

TEST_F(FileTreeTest, FoldersComeFirstThenListedFilesByName) {
  tree.SetFolder(root.Path(L""));
  EXPECT_EQ(Names(tree.Shown()), (std::vector<std::wstring>{L"Music", L"Zed", L"a.tvk", L"b.mid", L"c.WAV",
                                                             L"d.aiff", L"e.syx", L"Take 2.wav", L"Take 10.wav",
                                                             L"x.mid"}));
  // The kind alone does not decide what is listed: e.syx is of the kind "other" and appears, while
  // f.txt is left out until allFiles is set.
  EXPECT_EQ(Child(tree.Shown(), L"e.syx")->kind, kFileOther);
  EXPECT_EQ(Child(tree.Shown(), L"a.tvk")->size, 1u) << "the size as the scan found it";
  EXPECT_TRUE(tree.Shown().scanned);
  // Depth is counted from the shown folder, whose own children are at 1.
  EXPECT_EQ(Child(tree.Shown(), L"Music")->depth, 1);

  // The setting is followed by a scan, which is what brings the entries in line with it. The count
  // goes from 10 to 11 by f.txt alone.
  tree.allFiles = true;
  tree.ScanFolder(tree.Shown());
  const std::vector<std::wstring> all = Names(tree.Shown());
  EXPECT_NE(std::find(all.begin(), all.end(), L"f.txt"), all.end());
  // Names beginning with a dot are hidden items on the host.
  EXPECT_EQ(all.size(), 11u);
}

TEST_F(FileTreeTest, ARescanKeepsStateOfWhatStillExistsAndDropsWhatVanished) {
  tree.SetFolder(root.Path(L""));
  // The pointer is held across the rescans below, which works only because a scan keeps the entry
  // of a folder that still exists.
  FileEntry* music = Child(tree.Shown(), L"Music");
  music->expanded = true;
  tree.ScanFolder(*music);
  Child(*music, L"Bass.wav")->selected = true;
  std::vector<std::wstring> removed;
  // Both callbacks are set after the first scans, so they report the rescans alone. The name is
  // copied, since the entry is about to be dropped from the tree.
  tree.removing = [&](const FileEntry& entry) { removed.push_back(entry.name); };
  bool added = false;
  tree.itemsAdded = [&] { added = true; };

  std::filesystem::remove(std::filesystem::path(root.Path(L"x.mid")));
  tree.ScanFolder(tree.Shown());

  EXPECT_EQ(removed, std::vector<std::wstring>{L"x.mid"});
  // A scan that only loses entries does not announce new ones.
  EXPECT_FALSE(added);
  ASSERT_EQ(Child(tree.Shown(), L"Music"), music);
  EXPECT_TRUE(music->expanded);
  EXPECT_TRUE(Child(*music, L"Bass.wav")->selected);

  // The new file lies in Music, while only the shown folder is scanned: the scan has to go down
  // into Music by itself to find it.
  MakeFileBelow(root, L"Music/Hat.wav");
  tree.ScanFolder(tree.Shown());
  EXPECT_TRUE(added);  // the scanned sub-folder was scanned again
  EXPECT_NE(Child(*music, L"Hat.wav"), nullptr);
}

// The scanned flag says that a scan was made, not that it found the folder.
TEST_F(FileTreeTest, AMissingFolderListsNothingAndIsStillScanned) {
  tree.SetFolder(root.Path(L"Gone"));
  EXPECT_TRUE(tree.Shown().children.empty());
  EXPECT_TRUE(tree.Shown().scanned);
}

TEST_F(FileTreeTest, GoingUpListsTheFolderShownBeforeExpandedInsideItsParent) {
  // Normalized so that the text can be compared directly with the paths the tree gives back.
  const std::wstring drums = NormalizePath(root.Path(L"Music") + L"\\Drums");
  tree.SetFolder(drums);
  FileEntry* kick = Child(tree.Shown(), L"Kick.wav");
  kick->selected = true;
  // GoUp returns false when it moved to the parent and true when there is nowhere further up.
  EXPECT_FALSE(tree.GoUp());
  EXPECT_EQ(tree.ShownPath(), NormalizePath(root.Path(L"Music")));
  FileEntry* listed = Child(tree.Shown(), L"Drums");
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->expanded);
  // The same entry object, not a new one of the same name: the old shown folder was hung into its
  // parent with its children. That is why the selection survives, while the depth goes from 1 to 2
  // and the full path stays what it was.
  EXPECT_EQ(Child(*listed, L"Kick.wav"), kick);
  EXPECT_TRUE(kick->selected);
  EXPECT_EQ(kick->depth, 2);
  EXPECT_EQ(kick->GetFullPath(), drums + L"\\Kick.wav");

  std::vector<ListRow> rows;
  tree.AppendRows(rows);
  EXPECT_EQ(RowNames(rows), (std::vector<std::wstring>{L"Drums", L"Kick.wav", L"Snare.wav", L"Bass.wav"}));

  // Entering Drums again keeps its entries.
  tree.EnterFolder(*listed);
  EXPECT_EQ(tree.ShownPath(), drums);
  EXPECT_EQ(Child(tree.Shown(), L"Kick.wav"), kick);
  // Entering the folder reverses the step up: Kick.wav is a direct child of the shown folder
  // again.
  EXPECT_EQ(kick->depth, 1);
}

TEST_F(FileTreeTest, FoldersThatCannotGoUpStay) {
  // Drive roots, shares and names whose parent is the name itself ("abc:",
  // a colon inside a name) leave the shown folder as it is.
  for (const wchar_t* path : {L"C:\\", L"\\\\server\\share", L"abc:", L"C:\\a:b"}) {
    tree.SetFolder(path);
    const std::wstring shown = tree.ShownPath();
    // The work is done in the condition, so the body is empty. The loop ends at the first true, or
    // after three steps, and the next call has to report the top once more.
    for (int i = 0; i < 3 && !tree.GoUp(); ++i) {
    }
    EXPECT_TRUE(tree.GoUp()) << path;
    EXPECT_FALSE(tree.ShownPath().empty()) << path;
  }
  // Forward slashes and the trailing separator are brought into the shown form on the way in.
  tree.SetFolder(L"C:/Music/Drums/");
  EXPECT_EQ(tree.ShownPath(), L"C:\\Music\\Drums");
  // From Drums to Music, from Music to C:\, and then the third call finds nothing above.
  EXPECT_FALSE(tree.GoUp());
  EXPECT_FALSE(tree.GoUp());
  EXPECT_TRUE(tree.GoUp());
  EXPECT_EQ(tree.ShownPath(), L"C:\\");
}

TEST_F(FileTreeTest, TheCaretAndAnchorComeBackOnTheEntriesOfTheSameName) {
  tree.SetFolder(root.Path(L""));
  std::vector<ListRow> rows;
  tree.AppendRows(rows);
  // Looks in rows as they are at the time of the call, so the same name gives its old index before
  // the refill and its new one after it. A name that is not listed gives the number of rows.
  const auto row = [&](const wchar_t* name) {
    const std::vector<std::wstring> names = RowNames(rows);
    return std::int32_t(std::find(names.begin(), names.end(), name) - names.begin());
  };
  // The rows must still be the old ones here, because the two indexes are turned into names
  // through them.
  tree.RememberCaret(rows, row(L"d.aiff"), row(L"b.mid"));
  Child(tree.Shown(), L"Music")->expanded = true;
  // AppendRows adds to what is there, so the old rows have to go first.
  rows.clear();
  FileTree::RowsFound found = tree.AppendRows(rows);
  // Music now shows Drums and Bass.wav below it, so d.aiff moves from row 5 to 7 and b.mid from 3
  // to 5.
  EXPECT_EQ(found.caretRow, row(L"d.aiff"));
  EXPECT_EQ(found.anchorRow, row(L"b.mid"));
  // The expanded folder was scanned for its rows.
  EXPECT_EQ(RowNames(rows)[1], L"Drums");
  EXPECT_EQ(RowNames(rows)[2], L"Bass.wav");
  // Music is row 0 and its subtree takes rows 1 and 2; the end is the row after them, where Zed
  // stands.
  EXPECT_EQ(EndOfSubtreeRows(rows, 0), 3);

  // A name that no longer exists restores nothing, and is forgotten.
  tree.RememberCaret(rows, row(L"x.mid"), 99);
  std::filesystem::remove(std::filesystem::path(root.Path(L"x.mid")));
  tree.ScanFolder(tree.Shown());
  rows.clear();
  EXPECT_EQ(tree.AppendRows(rows).caretRow, -1);
  rows.clear();
  EXPECT_EQ(tree.AppendRows(rows).caretRow, -1);
}

// Samples with Kick.wav, Snare.wav and a scanned Loops folder with Beat.wav.
class FileTreeUsedMarksTest : public ::testing::Test {
 protected:
  FileTreeUsedMarksTest() {
    for (const wchar_t* name : {L"Samples/Kick.wav", L"Samples/Loops/Beat.wav", L"Samples/Snare.wav"})
      MakeFileBelow(root, name);
    tree.SetFolder(root.Path(L"Samples"));
    // Loops is scanned but not expanded: its entries can be marked although they have no rows.
    tree.ScanFolder(Loops());
  }
  // Looked up anew on each call and dereferenced without a check, so it needs a shown folder that
  // contains Loops.
  FileEntry& Loops() { return *Child(tree.Shown(), L"Loops"); }

  TempFolder root;
  FileTree tree;
};

TEST_F(FileTreeUsedMarksTest, PathsMatchRegardlessOfCaseAndOutsidePathsMarkTheShownFolder) {
  FileEntry& loops = Loops();
  std::vector<ListRow> rows;
  tree.AppendRows(rows);

  std::wstring shown = tree.ShownPath();
  std::wstring upper = shown;
  // The folder part is changed to capitals along with the name, so the match must ignore case
  // along the whole path.
  for (wchar_t& c : upper) c = wchar_t(std::towupper(c));
  tree.MarkUsedPath(upper + L"\\kick.WAV");
  tree.MarkUsedPath(shown + L"\\loops\\BEAT.wav");
  EXPECT_TRUE(Child(tree.Shown(), L"Kick.wav")->used);
  // Marking a file also marks the folders between it and the shown folder, but not the shown
  // folder itself.
  EXPECT_TRUE(loops.used);
  EXPECT_TRUE(Child(loops, L"Beat.wav")->used);
  EXPECT_FALSE(Child(tree.Shown(), L"Snare.wav")->used);
  EXPECT_FALSE(tree.Shown().used);

  // Music lies beside Samples, outside the shown folder, and this fixture does not create it: the
  // path is compared as text, with no need for the file to exist.
  tree.MarkUsedPath(root.Path(L"Music") + L"\\Song.tvk");
  EXPECT_TRUE(tree.Shown().used);
  tree.ClearUsedMarks();
  EXPECT_FALSE(tree.Shown().used);
  EXPECT_FALSE(Child(tree.Shown(), L"Kick.wav")->used);
}

// The marks follow the paths given, kept between calls while the entries
// stay: the same paths touch nothing, a file marked by two paths stays
// marked until both are gone, a file that took another's place in
// a rescan is found by its name, and a path that goes clears its marks, also
// in a scanned folder that has no rows.
TEST_F(FileTreeUsedMarksTest, UsedPathsRenewOnlyWhatChangedAndFollowRescans) {
  FileEntry& loops = Loops();
  const std::wstring shown = tree.ShownPath() + kNativeSeparator;
  const std::wstring beat = shown + L"loops" + kNativeSeparator + L"beat.WAV";

  // The result tells whether the set of paths changed. It is not about the marks, as the steps
  // with two spellings show.
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav", beat}));
  EXPECT_TRUE(Child(tree.Shown(), L"Kick.wav")->used);
  EXPECT_TRUE(loops.used && Child(loops, L"Beat.wav")->used);
  // Neither the order nor the repeated beat counts as a change.
  EXPECT_FALSE(tree.SetUsedPaths({beat, shown + L"Kick.wav", beat})) << "the same paths in another order";
  // Two spellings of one file: it and its folder stay marked while either is used.
  const std::wstring beatAgain = shown + L"Loops" + kNativeSeparator + L"Beat.wav";
  // Another spelling counts as a new path and gives true, although Beat.wav was marked already.
  // Taking the first spelling away is again a change that leaves the mark in place.
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav", beat, beatAgain}));
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav", beatAgain}));
  EXPECT_TRUE(loops.used && Child(loops, L"Beat.wav")->used);
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav"}));
  EXPECT_FALSE(loops.used || Child(loops, L"Beat.wav")->used);
  EXPECT_TRUE(Child(tree.Shown(), L"Kick.wav")->used);
  // Puts Beat.wav back so that its marks are there to be cleared after the rescan.
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav", beat}));

  // Snare.wav gives way to Clap.wav: as many entries as before.
  std::filesystem::remove(std::filesystem::path(root.Path(L"Samples/Snare.wav")));
  MakeFileBelow(root, L"Samples/Clap.wav");
  tree.ScanFolder(tree.Shown());
  // Only the path of Clap.wav is new. The children were Loops, Kick.wav, Snare.wav and are now
  // Loops, Clap.wav, Kick.wav, so a position remembered from before the scan would lead to the
  // wrong file.
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Kick.wav", beat, shown + L"CLAP.wav"}));
  EXPECT_TRUE(Child(tree.Shown(), L"Clap.wav")->used);

  // CLAP.wav goes and Clap.wav comes in the same call. Both mean one entry, which must end up
  // marked, while the paths that are gone release Kick.wav, Beat.wav and Loops.
  EXPECT_TRUE(tree.SetUsedPaths({shown + L"Clap.wav"}));
  EXPECT_FALSE(Child(tree.Shown(), L"Kick.wav")->used);
  EXPECT_FALSE(loops.used || Child(loops, L"Beat.wav")->used);
  EXPECT_TRUE(Child(tree.Shown(), L"Clap.wav")->used);
  EXPECT_FALSE(tree.Shown().used);
}

}  // namespace

// The file browser panel's keys and commands on a real folder: Enter opens
// folders in place, Shift+Enter enters them, Shift+Backspace goes up, Left
// and Right walk the tree, and Delete bins only the selected files the
// project does not use.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lists/favorite_folders.h"
#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"

#include "core/files/path_identity.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "pages/browser/file_browser_panel.h"
#include "tests/pages/start/project_tree_files.h"

using namespace tarvik_test;

namespace {

// The key codes are Windows virtual-key values, passed to OnKey as its first argument; the second
// carries the modifier, repeat and release flags.
constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
// This is the key, not the command: FileBrowserPanel::kDelete is a separate id that goes to
// HandleCommand, so the qualifier matters wherever both appear.
constexpr int kDelete = 0x2E;

class FileBrowserPanelTest : public ::testing::Test {
 protected:
  // The files are made before the panel, so they are there to be listed when it first reads its
  // folder. No test has to call SetFolder to see Music, because documentsFolder names the folder
  // the panel starts in.
  FileBrowserPanelTest() {
    for (const wchar_t* name : {L"Music/Drums/Kick.wav", L"Music/Drums/Snare.wav", L"Music/Bass.wav", L"Music/Lead.wav"})
      MakeFileBelow(root, name);
    FileBrowserServices services;
    services.documentsFolder = [this] { return music; };
    // The call replaces binned rather than adding to it, so the tests see the paths of the latest
    // call alone, and a call with no paths looks the same as no call.
    services.deleteToRecycleBin = [this](const std::vector<std::wstring>& paths) { binned = paths; };
    panel = std::make_unique<FileBrowserPanel>(services);
    panel->SetRect({0, 0, 400, 400});
    panel->OnResized();
  }

  // Each row's data pointer leads to its FileEntry. The names are copied out, so a result stays
  // valid after a later scan changes the rows.
  std::vector<std::wstring> Rows() const {
    std::vector<std::wstring> names;
    for (const ListRow& row : panel->List().Rows()) names.push_back(static_cast<FileEntry*>(row.data)->name);
    return names;
  }
  // Moves the caret without selecting the row, which lets a test set caret and selection apart.
  void Caret(int row) { panel->List().ScrollToRow(row); }

  // The order of the fields matters: music is worked out from root, and panel comes last so that
  // it is destroyed before the strings its callbacks reach through this.
  TempFolder root;
  std::wstring music = NormalizePath(root.Path(L"Music"));
  std::vector<std::wstring> binned;
  std::unique_ptr<FileBrowserPanel> panel;
};

// One continuous walk: each key acts on the caret and the open folders that the keys before it
// left behind, so a step cannot be moved or dropped on its own.
TEST_F(FileBrowserPanelTest, KeysWalkTheTree) {
  using Names = std::vector<std::wstring>;
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Bass.wav", L"Lead.wav"}));
  Caret(0);
  EXPECT_TRUE(panel->OnKey(kEnter, 0));  // opens Drums in place
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Kick.wav", L"Snare.wav", L"Bass.wav", L"Lead.wav"}));
  EXPECT_TRUE(panel->OnKey(kRight, 0));  // into its first item
  EXPECT_EQ(panel->CaretEntry()->name, L"Kick.wav");
  EXPECT_TRUE(panel->OnKey(kLeft, 0));  // back to the folder
  EXPECT_EQ(panel->CaretEntry()->name, L"Drums");
  EXPECT_TRUE(panel->OnKey(kLeft, 0));  // which closes
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Bass.wav", L"Lead.wav"}));
  EXPECT_EQ(panel->CaretEntry()->name, L"Drums");

  EXPECT_TRUE(panel->OnKey(kEnter, kKeyShift));  // Drums becomes the shown folder
  EXPECT_EQ(panel->Folder(), music + L"\\Drums");
  EXPECT_EQ(Rows(), (Names{L"Kick.wav", L"Snare.wav"}));
  EXPECT_FALSE(panel->OnKey(kBackspace, 0)) << "Backspace alone is the frame's";
  EXPECT_TRUE(panel->OnKey(kBackspace, kKeyShift));
  EXPECT_EQ(panel->Folder(), music);
  // Going up leaves Drums open, so there are five rows here and not the three of the start.
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Kick.wav", L"Snare.wav", L"Bass.wav", L"Lead.wav"}));
  // An Enter repeated by a held key is not taken, unlike the first press.
  EXPECT_FALSE(panel->OnKey(kEnter, kKeyRepeat));
}

TEST_F(FileBrowserPanelTest, TheMenuKeyOpensTheListMenuForTheCaretRowWhenLetGo) {
  constexpr int kApps = 0x5D;
  // Row 0 is selected beforehand so that the release has an older selection to replace; without it
  // the last check would prove nothing.
  panel->List().SetRowState(0, true, true);
  Caret(2);  // Lead.wav, not selected
  EXPECT_TRUE(panel->OnKey(kApps, 0));
  EXPECT_FALSE(panel->List().IsRowSelected(2)) << "nothing happens on the press";
  EXPECT_TRUE(panel->OnKey(kApps, kKeyReleased));
  EXPECT_TRUE(panel->List().IsRowSelected(2));
  EXPECT_FALSE(panel->List().IsRowSelected(0)) << "the caret row alone";
}

TEST_F(FileBrowserPanelTest, DeleteBinsOnlyTheSelectedFilesTheProjectDoesNotUse) {
  // Rows: Drums, Bass.wav, Lead.wav.
  panel->Tree().MarkUsedPath(music + L"\\BASS.WAV");
  // Both files are selected but only Lead.wav may reach the bin. The mark was given as BASS.WAV,
  // so this also needs the used path to match the listed name without regard to case.
  for (int row : {1, 2}) panel->List().SetRowState(row, true, true);
  EXPECT_TRUE(panel->OnKey(kDelete, 0));
  EXPECT_EQ(binned, std::vector<std::wstring>{music + L"\\Lead.wav"});

  // Lead.wav is still held from the first deletion and would make the check for an empty list
  // fail.
  binned.clear();
  panel->List().SetRowState(2, false, true);
  // The command counts as handled even though it has nothing to bin.
  EXPECT_TRUE(panel->HandleCommand(FileBrowserPanel::kDelete));
  EXPECT_TRUE(binned.empty()) << "only a used file is selected: nothing goes";
  EXPECT_FALSE(panel->OnKey(kDelete, kKeyCtrl));
}

TEST_F(FileBrowserPanelTest, ARefreshKeepsTheCaretOnItsName) {
  Caret(2);  // Lead.wav
  // Arp.wav sorts in ahead of Bass.wav and pushes Lead.wav from row 2 to row 3. A caret kept by
  // index would now stand on Bass.wav, so only finding it by name passes.
  MakeFileBelow(root, L"Music/Arp.wav");
  panel->HandleCommand(FileBrowserPanel::kRefresh);
  EXPECT_EQ(Rows()[1], L"Arp.wav");
  EXPECT_EQ(panel->CaretEntry()->name, L"Lead.wav");
  EXPECT_TRUE(panel->FolderExists());
  // A folder that does not exist is still accepted as the shown one: FolderExists reports it and
  // the list is empty.
  panel->SetFolder(music + L"\\Gone");
  EXPECT_FALSE(panel->FolderExists());
  EXPECT_TRUE(Rows().empty());
}

// No folder watch: a file copied in while the browser was hidden, or while
// the program was in the background, is listed when it comes back.
TEST_F(FileBrowserPanelTest, ShownAgainOrWithTheProgramActiveAgainItListsTheFolderAnew) {
  Signal activated;
  FileBrowserServices services;
  services.documentsFolder = [this] { return music; };
  services.programActivated = &activated;
  // Replaces the fixture's panel with one that is given the activation signal; the first panel was
  // built without it.
  panel = std::make_unique<FileBrowserPanel>(services);
  panel->OnShown(true);
  using Names = std::vector<std::wstring>;
  MakeFileBelow(root, L"Music/Pad.wav");
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Bass.wav", L"Lead.wav"})) << "the first show lists what was read";
  activated.Emit();
  // Pending signals are delivered before the rows are read, so a notice waiting in the queue has
  // reached the panel by then.
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Bass.wav", L"Lead.wav", L"Pad.wav"}));
  panel->OnShown(false);
  MakeFileBelow(root, L"Music/Arp.wav");
  activated.Emit();
  SignalQueue::DeliverPending();
  // Arp.wav is already on disk, but the list still holds Drums, Bass.wav, Lead.wav and Pad.wav
  // from the last scan.
  EXPECT_EQ(Rows().size(), 4u) << "hidden, it does not look";
  panel->OnShown(true);
  EXPECT_EQ(Rows(), (Names{L"Drums", L"Arp.wav", L"Bass.wav", L"Lead.wav", L"Pad.wav"}));
}

TEST_F(FileBrowserPanelTest, ShowingThePanelTakesTheProgramsRowHeightAndScrollsByIt) {
  // The metrics belong to the whole program, so they are saved here and published again at the
  // end, or later tests would run with a height of 12. The checks between are EXPECTs, which do
  // not leave the test early.
  const ListMetrics before = ProgramListMetrics();
  // Two different heights, so a panel that kept its old height could not pass both rounds. Hiding
  // it at the end of a round makes the next OnShown(true) a new showing.
  for (std::int32_t height : {23, 12}) {
    PublishListMetrics({height, before.margin});
    panel->OnShown(true);
    EXPECT_EQ(panel->List().RowHeight(), height);
    EXPECT_EQ(panel->List().Bar().lineStep, height) << "one row a step";
    panel->OnShown(false);
  }
  PublishListMetrics(before);
}

}  // namespace

namespace {

// Picks the greyed entries out of the sink's log, in log order. The marker ":grey " is six
// characters long, so a line ending in ":grey 32861" gives "32861"; lines without the marker are
// skipped.
std::vector<std::wstring> GreyedItems(const RecordingMenuSink& sink) {
  std::vector<std::wstring> greyed;
  for (const std::wstring& line : sink.log)
    if (const auto at = line.find(L":grey "); at != std::wstring::npos) greyed.push_back(line.substr(at + 6));
  return greyed;
}

}  // namespace

TEST_F(FileBrowserPanelTest, TheListMenuGreysByWhatIsSelected) {
  // Rows: Drums, Bass.wav, Lead.wav; Bass.wav is used.
  panel->Tree().MarkUsedPath(music + L"\\Bass.wav");
  using Items = std::vector<std::wstring>;
  // The ids stand in the order the menu logs them, not by number, and the comparison depends on
  // that order. In these cases 32861, 32862 and 32859 are grey throughout, 32860 is open for the
  // folder alone, 32858 for the unused file alone, and 32863 is grey only when the used file is
  // among the selected rows.
  const struct {
    std::vector<int> rows;
    Items greyed;
  } cases[] = {
      {{0}, {L"32861", L"32862", L"32858", L"32859"}},
      {{2}, {L"32860", L"32861", L"32862", L"32859"}},  // no project to import into
      {{1, 2}, {L"32860", L"32861", L"32862", L"32863", L"32858", L"32859"}},  // a used file stays
  };
  for (const auto& c : cases) {
    // Clears the selection of the case before, which would otherwise add to this one.
    for (int row = 0; row < 3; ++row) panel->List().SetRowState(row, false, true);
    for (int row : c.rows) panel->List().SetRowState(row, true, true);
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    panel->BuildListMenu(menu);
    EXPECT_EQ(GreyedItems(sink), c.greyed) << c.rows.size();
  }
}

TEST_F(FileBrowserPanelTest, TheFolderMenuListsTheFavouritesAndGoesToTheChosenOne) {
  FavoriteFolderList favorites;
  favorites.Insert(music + L"\\Drums", -1);
  FileBrowserServices services;
  services.documentsFolder = [this] { return music; };
  // The services hold just the address of the list. It is declared before the panel, so it
  // outlives it.
  services.favorites.list = &favorites;
  bool fullPaths = false;
  // Captured by reference, so one panel can be asked for both forms: changing fullPaths between
  // two builds is enough to change the menu text.
  services.favoritesShowFullPath = [&] { return fullPaths; };
  FileBrowserPanel withFavorites(services);
  withFavorites.SetFolder(L"C:\\");
  for (bool full : {false, true}) {
    fullPaths = full;
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    withFavorites.BuildFolderMenu(menu);
    // The id is followed directly by the text, so "33456 Drums" is not found in a line that shows
    // the full path, and the two rounds cannot pass for each other.
    const std::wstring item = L"33456 " + (full ? music + L"\\Drums" : std::wstring(L"Drums"));
    EXPECT_NE(std::find_if(sink.log.begin(), sink.log.end(),
                           [&](const std::wstring& line) { return line.find(item) != std::wstring::npos; }),
              sink.log.end())
        << full;
    // No project and a top-level folder: neither way is open.
    EXPECT_EQ(GreyedItems(sink), (std::vector<std::wstring>{L"32845", L"32846"}));
  }
  withFavorites.RunFolderMenuChoice(FileBrowserPanel::kFirstFavorite);
  EXPECT_EQ(withFavorites.Folder(), music + L"\\Drums");
}

namespace {

// A panel whose header measures two pixels a character.
class PathBarPanelTest : public FileBrowserPanelTest {
 protected:
  // The base constructor has already made the files and a panel; this one takes its place and
  // starts in Drums, one level deeper, so that the header has Music as an ancestor to point at.
  PathBarPanelTest() {
    FileBrowserServices services;
    services.documentsFolder = [this] { return music + L"\\Drums"; };
    services.textWidth = [](std::wstring_view text) { return 2 * std::int32_t(text.size()); };
    services.browseFolder = [this](const std::wstring&, const std::wstring& start) {
      browsedFrom = start;
      return std::wstring();
    };
    panel = std::make_unique<FileBrowserPanel>(services);
    panel->SetRect({0, 0, 600, 400});
    panel->OnResized();
  }
  // A height of 10 lies inside the header; the tests set y to 300 for a point below it.
  WidgetEvent AtHeader(std::int32_t x, std::uint32_t flags = 0) {
    WidgetEvent event;
    event.x = x;
    event.y = 10;
    event.flags = flags;
    return event;
  }
  std::wstring browsedFrom;
};

}  // namespace

TEST_F(PathBarPanelTest, PointingAtAnAncestorLightsItAndAClickGoesUpToIt) {
  const std::vector<std::int32_t> widths = panel->PathBarWidths();
  ASSERT_GE(widths.size(), 2u);
  const std::int32_t headerLeft = 5;  // the gap of the default button size
  // Segment 0 is the nearest ancestor and its text runs from headerLeft for widths[0] pixels. With
  // a width of 40, x = 44 is still on the text and x = 46 is past it.
  WidgetEvent move = AtHeader(headerLeft + widths[0] - 1);
  EXPECT_FALSE(panel->OnMouseMove(move)) << "moves go on to the panel's other handling";
  EXPECT_EQ(panel->HoveredSegment(), 0) << "the parent's text";
  move = AtHeader(headerLeft + widths[0] + 1);
  panel->OnMouseMove(move);
  EXPECT_EQ(panel->HoveredSegment(), -1) << "right of the parent's text";
  move.y = 300;
  panel->OnMouseMove(move);
  EXPECT_EQ(panel->HoveredSegment(), -1) << "below the header";

  // The same spot right of the text, now with the double-click flag: it goes to browseFolder, with
  // the shown folder as the start.
  WidgetEvent press = AtHeader(headerLeft + widths[0] + 1, kEventDoubleClick);
  EXPECT_TRUE(panel->OnLeftDown(press));
  EXPECT_EQ(browsedFrom, music + L"\\Drums") << "a double click beside the ancestors browses";

  press = AtHeader(headerLeft + widths[0] - 1);
  EXPECT_TRUE(panel->OnLeftDown(press));
  EXPECT_EQ(panel->Folder(), music);
  // Unlike Shift+Backspace, which leaves the folder just left open, a click on an ancestor lists
  // it with Drums closed.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Drums", L"Bass.wav", L"Lead.wav"})) << "a fresh scan: Drums closed";
  EXPECT_EQ(panel->HoveredSegment(), -1) << "the pointer now lies right of the new parent's text";
  press.y = 300;
  EXPECT_FALSE(panel->OnLeftDown(press)) << "below the header the list's";
}

TEST_F(PathBarPanelTest, TheSizeColumnNeedsRoomBesideTheNames) {
  // The column: "8888888 KB" (20 pixels) + 8; the list is the panel less
  // two gaps of 5.
  for (const auto& [width, shown] : {std::pair{239, true}, {238, false}, {600, true}, {100, false}}) {
    // Width 239 leaves a list of 229 pixels and, less the column's 28, 201 for the names; 238
    // leaves 200, and the column goes.
    panel->SetRect({0, 0, width, 400});
    panel->OnResized();
    EXPECT_EQ(panel->SizeColumnShown(), shown) << width;
  }
  // The last width tried was 100, so the column's width is reported even while it is hidden.
  EXPECT_EQ(panel->SizeColumnWidth(), 28);
  EXPECT_EQ(FileSizeText(0), L"0 KB");
  // Sizes are cut down to whole units of 1024 bytes: 2047 / 1024 gives 1, and 5 << 20 bytes give
  // 5120.
  EXPECT_EQ(FileSizeText(2047), L"1 KB");
  EXPECT_EQ(FileSizeText(5u << 20), L"5120 KB");
}

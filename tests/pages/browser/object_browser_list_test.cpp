// The object browser: its two menus and their greying, pasting next to the
// target, a new arrangement's loop and punch, the keys that browse, and the
// drops on its path header.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/objects/object_commands.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "pages/browser/object_browser_list.h"
#include "tests/gui/scrolling/scrolling_fixtures.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

using namespace object_browser_command;

// Replaces the import step with a log entry, so a drop of a sound file can be tested with a path
// that need not exist on disk. HeaderDropsNavigateMoveOrImport reads the log.
class RecordingBrowserList : public ObjectBrowserList {
 public:
  using ObjectBrowserList::ObjectBrowserList;
  void ImportDroppedFile(LockToken&, DatabaseObject*, DatabaseObject* target, const std::wstring& path,
                         bool copy) override {
    imports.push_back({target, path, copy});
  }
  struct Import {
    DatabaseObject* target;
    std::wstring path;
    bool copy;
  };
  std::vector<Import> imports;
};

// project
//   songs
//     a
//     b
//   empty
class ObjectBrowserListTest : public ::testing::Test {
 protected:
  // Each parent is attached before its own children. The null third argument appends, while a
  // sibling there would make the child go in front of it, so the rows of songs start out as a, b.
  // The exclusive lock lasts for the whole body, including the list's setup.
  ObjectBrowserListTest() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    for (auto [child, parent] : {std::pair<DatabaseObject*, DatabaseObject*>{&songs, &project}, {&a, &songs},
                                 {&b, &songs}, {&empty, &project}})
      child->AttachChild(hold, *parent, nullptr);
    for (auto [object, name] : {std::pair<DatabaseObject*, const wchar_t*>{&songs, L"songs"}, {&a, L"a"}, {&b, L"b"}})
      object->SetName(hold, name);
    // The list shares the fixture's helper, so a drag begun on `drag` in a test is the one its
    // path header sees in OnDragOver.
    list.dragHelper = &drag;
    list.AttachToWindow(&window);
    list.SetRect({0, 0, 240, 300});
    list.SetShown(true);
    list.OnResized();
  }
  // The order matters: the list is detached before the tree under it changes, made objects are
  // discarded next, and the signals this raises are delivered while the members are still alive.
  ~ObjectBrowserListTest() override {
    list.Detach();
    // The copies and new objects the commands made go again.
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      // The fixture's own objects are members, not heap objects, and must never reach
      // DiscardObject. Whatever else hangs in the tree was made by a command or by a test.
      const std::set<DatabaseObject*> own{&project, &songs, &a, &b, &empty, &clipboard};
      // Walks down only through the fixture's own objects and discards a made one where it is met.
      // Because it follows the present tree, it also works after a test has moved a folder, as
      // when `a` ends up inside `empty`.
      std::function<void(DatabaseObject&)> discardMade = [&](DatabaseObject& parent) {
        for (DatabaseObject* child = parent.GetFirstChild(); child != nullptr;) {
          // Read before the child may be discarded, as its sibling link can't be used afterwards.
          DatabaseObject* next = child->NextSibling();
          if (own.count(child) != 0)
            discardMade(*child);
          else
            DiscardObject(hold, child, &project);
          child = next;
        }
      };
      discardMade(project);
      // The clipboard is a root of its own, not a child of the project, so it needs a separate
      // walk for the copies left in it.
      discardMade(clipboard);
    }
    SignalQueue::DeliverPending();
  }

  // Runs while `list`, the last member, is being initialised. The callbacks capture `this` and
  // read the members when called, so a test can flip `accept` halfway through.
  ObjectBrowserServices Services() {
    ObjectBrowserServices s;
    s.clipboardFolder = [this] { return &clipboard; };
    s.objects.editProperties = [this](const ObjectRef&, const ObjectRef& object) {
      edited.push_back(static_cast<DatabaseObject*>(object.Get()));
      return accept;
    };
    s.objects.openInWindow = [this](const ObjectRef& object) { opened.push_back(static_cast<DatabaseObject*>(object.Get())); };
    s.objects.openStickieNote = [this](DatabaseObject* object) { notes.push_back(object); };
    s.buttonSize = [] { return 18; };
    // Six pixels for each character, which lets a test work out positions in the header: "songs"
    // is 30 wide.
    s.textWidth = [](std::wstring_view text) { return 6 * std::int32_t(text.size()); };
    return s;
  }
  void Show(DatabaseObject* folder) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    list.SetObject(hold, folder);
  }
  // Reduces a menu log to what is greyed: "32809" from a line with ":grey 32809", or "Add New
  // Object" from one that has "] Add New Object disabled". The result is sorted as text, so ids
  // come before captions and expected lists must be written in that order.
  std::vector<std::wstring> Greyed(const std::vector<std::wstring>& log) {
    std::vector<std::wstring> greyed;
    // Items greyed, and sub-menus left empty (by their captions).
    for (const std::wstring& line : log) {
      if (line.find(L":grey ") != std::wstring::npos) greyed.push_back(line.substr(line.find(L"grey ") + 5));
      if (const auto end = line.find(L" disabled"); end != std::wstring::npos) {
        const auto start = line.find(L"] ") + 2;
        greyed.push_back(line.substr(start, end - start));
      }
    }
    std::sort(greyed.begin(), greyed.end());
    return greyed;
  }
  std::vector<std::wstring> BrowserMenuGreyed() {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    list.BuildBrowserMenu(menu);
    return Greyed(sink.log);
  }
  SelectedObjectList Selection(std::initializer_list<DatabaseObject*> objects) {
    SelectedObjectList selection;
    for (DatabaseObject* object : objects) {
      selection.push_back(std::make_unique<SelectedObjectEntry>());
      selection.back()->object.Set(object);
      selection.back()->withChildren = true;
    }
    return selection;
  }
  std::vector<DatabaseObject*> Children(DatabaseObject& parent) {
    std::vector<DatabaseObject*> children;
    for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
    return children;
  }
  // Runs the real copy command, so the copies land in the fixture's clipboard folder and later
  // pastes have something to take.
  void Copy(std::initializer_list<DatabaseObject*> objects) {
    SelectedObjectList selection = Selection(objects);
    list.ExecuteObjectCommand(kCopy, &selection);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // `hold` is destroyed before `selection`, so without this the entries would let go of their
    // objects after the lock had been released. The tests that keep a selection clear it under a
    // lock for the same reason.
    selection.clear();
  }
  // Points five pixels inside the header's corner. With `drop` false it is a hover, with true the
  // release. The tests expect 0 for a refused drag, 1 where the browser navigates or an object
  // moves, and 2 where a file is copied.
  int HeaderDrag(std::uint32_t flags, bool drop) {
    WidgetEvent event;
    event.x = list.PathHeader().x + 5;
    event.y = list.PathHeader().y + 5;
    event.flags = flags;
    return list.OnDragOver(event, drop, 7);
  }

  SteppedScrollInput input;
  DragHelper drag;
  Project project;
  Folder songs, a, b, empty, clipboard;
  // The answer the properties editor gives. False stands for Cancel and makes a command take its
  // new object away again.
  bool accept = true;
  std::vector<DatabaseObject*> edited;
  std::vector<DatabaseObject*> opened;
  std::vector<DatabaseObject*> notes;
  FakeWindow window;
  // Must stay the last member: it is built from services that point at the members above, and is
  // destroyed before them.
  RecordingBrowserList list{Services()};
};

using Ids = std::vector<std::wstring>;

}  // namespace

TEST_F(ObjectBrowserListTest, TheBrowserMenuGreysWhatTheCurrentFolderCannotDo) {
  EXPECT_EQ(BrowserMenuGreyed(), (Ids{L"32809", L"32810", L"32812", L"32813", L"32814", L"32815", L"Add New Object"}))
      << "without a folder everything";
  Show(&project);
  EXPECT_EQ(BrowserMenuGreyed(), (Ids{L"32809", L"32810", L"32813"})) << "the project: no way up, nothing to paste";
  Show(&empty);
  EXPECT_EQ(BrowserMenuGreyed(), (Ids{L"32812", L"32813"})) << "nothing to select";
  // Filling the clipboard is what frees 32813, greyed in both cases above. Since songs has a
  // parent and children, nothing else stays grey either.
  Copy({&a});
  Show(&songs);
  EXPECT_EQ(BrowserMenuGreyed(), Ids{});
}

TEST_F(ObjectBrowserListTest, TheRowMenuGreysByTheSelection) {
  Show(&project);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // With two folders 32822 is free, as there is now something to sort, while 32816, 32843, 32844
  // and the Insert New Object sub-menu become grey. 32819 and 32842 are grey in both cases.
  const struct {
    std::vector<DatabaseObject*> selected;
    Ids greyed;
  } cases[] = {
      // A folder opens no editor; one object sorts nothing; nothing to paste.
      {{&songs}, {L"32819", L"32822", L"32842"}},
      {{&songs, &empty}, {L"32816", L"32819", L"32842", L"32843", L"32844", L"Insert New Object"}},
  };
  for (const auto& c : cases) {
    SelectedObjectList selection;
    for (DatabaseObject* object : c.selected) {
      selection.push_back(std::make_unique<SelectedObjectEntry>());
      selection.back()->object.Set(object);
    }
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    list.BuildContextMenu(menu, selection);
    EXPECT_EQ(Greyed(sink.log), c.greyed) << c.selected.size();
    selection.clear();
  }
}

TEST_F(ObjectBrowserListTest, PasteGoesIntoTheTargetsParentBeforeTheTarget) {
  Show(&project);
  Copy({&empty});
  // The project is shown, but `b` lies in songs, so the result proves that the target and not the
  // shown folder decides the place. `b` is a folder too, and still the copy goes beside it: a,
  // copy, b.
  SelectedObjectList target = Selection({&b});
  EXPECT_TRUE(list.ExecuteObjectCommand(kPaste, &target));
  const std::vector<DatabaseObject*> inSongs = Children(songs);
  ASSERT_EQ(inSongs.size(), 3u);
  EXPECT_EQ(inSongs[0], &a);
  EXPECT_NE(inSongs[1], &empty) << "a copy";
  EXPECT_EQ(inSongs[1]->GetType(), ObjectType::Folder);
  EXPECT_EQ(inSongs[2], &b);
  // The folder's own Paste puts the copies at its end.
  Show(&songs);
  // The clipboard keeps its content after the first paste, so a second one takes songs from three
  // children to four.
  EXPECT_TRUE(list.HandleCommand(kPasteIntoFolder));
  EXPECT_EQ(Children(songs).size(), 4u);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  target.clear();
}

TEST_F(ObjectBrowserListTest, ANewArrangementEndsItsLoopAndPunchAfterFourWholeNotes) {
  Show(&songs);
  // A null selection means no target, so the new object goes to the end of the folder shown. The
  // number after kNewFolder picks the type, and 1 gives an arrangement.
  EXPECT_TRUE(list.ExecuteObjectCommand(kNewFolder + 1, nullptr));
  ASSERT_EQ(edited.size(), 1u);
  const std::vector<DatabaseObject*> inSongs = Children(songs);
  ASSERT_EQ(inSongs.size(), 3u);
  ASSERT_EQ(inSongs.back()->GetType(), ObjectType::Arrangement);
  const auto& made = static_cast<const Arrangement&>(*inSongs.back());
  // The two ends below are ticks only in a tick-based arrangement. Four whole notes in 262144
  // ticks make 65536 ticks a note.
  ASSERT_TRUE(made.IsTickBased());
  EXPECT_EQ(made.GetLoopEnd(), 262144);
  EXPECT_EQ(made.GetPunchEnd(), 262144);

  // Cancelled, the new object is gone again.
  accept = false;
  EXPECT_TRUE(list.ExecuteObjectCommand(kNewFolder, nullptr));
  // The editor did open for the cancelled object, whose address is still in `edited`. The object
  // itself is gone, so only the count may be looked at.
  EXPECT_EQ(edited.size(), 2u);
  EXPECT_EQ(Children(songs).size(), 3u);
}

// Insert New Object with an arrangement selected: a new arrangement goes
// beside it, right after it, never into it.
TEST_F(ObjectBrowserListTest, ANewArrangementGoesAfterASelectedArrangementNotIntoIt) {
  Arrangement* first = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    // Owned by the tree once attached. As it isn't among the fixture's own objects, the destructor
    // discards it.
    first = new Arrangement(hold);
    first->AttachChild(hold, songs, &b);
  }
  Show(&project);
  // The target lies in songs while the project is shown, so the place can only come from the
  // selection. Expected afterwards: a, first, the new one, b.
  SelectedObjectList target = Selection({first});
  EXPECT_TRUE(list.ExecuteObjectCommand(kNewFolder + 1, &target));
  const std::vector<DatabaseObject*> inSongs = Children(songs);
  ASSERT_EQ(inSongs.size(), 4u);
  EXPECT_EQ(inSongs[1], first);
  EXPECT_EQ(inSongs[2]->GetType(), ObjectType::Arrangement);
  EXPECT_EQ(inSongs[3], &b);
  EXPECT_EQ(first->GetFirstChild(), nullptr);
  // A folder still takes it as its last child.
  SelectedObjectList folder = Selection({&songs});
  EXPECT_TRUE(list.ExecuteObjectCommand(kNewFolder + 1, &folder));
  EXPECT_EQ(Children(songs).back()->GetType(), ObjectType::Arrangement);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  target.clear();
  folder.clear();
}

TEST_F(ObjectBrowserListTest, KeysBrowseIntoAndOutOfFolders) {
  Show(&project);
  // Scrolling to a row also makes it the one the keys act on. 0x0D is Enter and 0x08 is Backspace.
  list.list.ScrollToRow(list.list.RowOfData(&songs));
  EXPECT_TRUE(list.OnKey(0x0D, kKeyShift));
  EXPECT_EQ(list.Subject(), &songs) << "Shift+Enter browses into the folder";
  EXPECT_TRUE(list.OnKey(0x08, kKeyShift));
  EXPECT_EQ(list.Subject(), &project) << "Shift+Backspace goes up one level";
  EXPECT_FALSE(list.OnKey(0x08, 0)) << "Backspace alone is not the list's";
  // Browsing in and out has filled the list anew, so the row is looked up and chosen again.
  list.list.ScrollToRow(list.list.RowOfData(&songs));
  EXPECT_TRUE(list.OnKey(0x0D, 0));
  EXPECT_EQ(edited, (std::vector<DatabaseObject*>{&songs})) << "Enter opens the properties";
}

TEST_F(ObjectBrowserListTest, HeaderDropsNavigateMoveOrImport) {
  Show(&songs);
  // One object without a modifier: the browser goes there.
  drag.BeginObjectDrag(&empty, nullptr, {});
  // Hovering only lights the header up. The release on the third line below navigates and must
  // also put the light out.
  EXPECT_EQ(HeaderDrag(0, false), 1);
  EXPECT_TRUE(list.HeaderDropHighlighted());
  EXPECT_EQ(HeaderDrag(0, true), 1);
  EXPECT_FALSE(list.HeaderDropHighlighted());
  EXPECT_EQ(list.Subject(), &empty);
  // With Ctrl it moves into the folder; the folder itself or one above it
  // is refused.
  drag.BeginObjectDrag(&a, nullptr, {});
  // The drop before this one made `empty` the current folder, so it is where the object goes.
  EXPECT_EQ(HeaderDrag(kEventCtrl, true), 1);
  EXPECT_EQ(a.GetParent(), &empty);
  // The project is the parent of `empty`, and moving it in there would close the tree into a ring.
  drag.BeginObjectDrag(&project, nullptr, {});
  EXPECT_EQ(HeaderDrag(kEventCtrl, false), 0);
  // A file with Ctrl is imported as a copy.
  drag.AddFile(L"C:\\Sounds\\Kick.wav", kDraggedSoundFile);
  EXPECT_EQ(HeaderDrag(kEventCtrl, true), 2);
  ASSERT_EQ(list.imports.size(), 1u);
  EXPECT_EQ(list.imports[0].target, &empty);
  EXPECT_TRUE(list.imports[0].copy);
  list.OnDragLeave();
  EXPECT_FALSE(list.HeaderDropHighlighted());
}

TEST_F(ObjectBrowserListTest, ArrangementsOpenInAnEditorWindowOtherObjectsTheirProperties) {
  Show(&songs);
  EXPECT_TRUE(list.ExecuteObjectCommand(kNewFolder + 1, nullptr));  // a new arrangement, last in songs
  DatabaseObject* arrangement = Children(songs).back();
  // RowOfData can only find an object that has a row, so the rows are brought up to date with the
  // new arrangement first.
  list.RefreshRows();
  list.list.ScrollToRow(list.list.RowOfData(arrangement));
  EXPECT_TRUE(list.OnKey(0x0D, kKeyCtrl));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], arrangement);
  list.list.ScrollToRow(list.list.RowOfData(&a));
  // The key counts as handled although nothing opens, so success shows in `opened` and not in the
  // return value.
  EXPECT_TRUE(list.OnKey(0x0D, kKeyCtrl));
  EXPECT_EQ(opened.size(), 1u) << "a folder opens no editor";
  ObjectRef folder;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    folder.Set(&a);
  }
  // Making the arrangement went through the properties editor and left an entry, which would spoil
  // the exact comparison below.
  edited.clear();
  EXPECT_TRUE(list.OnRowDoubleClick(folder, 0));
  EXPECT_EQ(edited, (std::vector<DatabaseObject*>{&a})) << "its properties instead";
}

TEST_F(ObjectBrowserListTest, APressOnTheHeadersStickieMarkOpensTheNoteElsewhereItDragsTheFolder) {
  ProgramSkin().Load();
  ProgramSkin().Rebuild({21, 1.0});
  // Ends the test here when the note images aren't there, since the rest needs a visible mark to
  // press on.
  if (ProgramSkin().noteSheet.IsEmpty()) GTEST_SKIP() << "the skin's images load in the windows tree";
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    songs.SetNote(hold, L"tempo 120");
  }
  Show(&songs);
  // The command is a toggle: this call turns the marks on, and the same call at the end of the
  // test turns them off.
  list.HandleCommand(ObjectListView::kCommandShowStickies);
  ASSERT_TRUE(list.showStickies);
  Rect mark;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    mark = list.NoteMarkRect(hold);
  }
  ASSERT_FALSE(mark.IsEmpty());
  // Five letters at six pixels are 30, so with 4 before the name and 6 after it the mark starts at
  // 40 or further right.
  EXPECT_GE(mark.x, list.PathHeader().x + 4 + 6 * 5 + 6) << "after the name \"songs\"";
  const auto press = [&](std::int32_t x, std::int32_t y) {
    WidgetEvent event{kEventLeftButton, 0, x, y};
    EXPECT_TRUE(list.OnLeftDown(event));
  };
  press(mark.x + 1, mark.y + 1);
  EXPECT_EQ(notes, std::vector<DatabaseObject*>{&songs});
  EXPECT_TRUE(drag.Objects().empty()) << "no drag from the mark";
  // With the mark at 40 this press lands at 32, still on the name, which runs from 4 to 34.
  press(mark.x - 8, mark.y + 1);
  EXPECT_EQ(notes.size(), 1u);
  ASSERT_EQ(drag.Objects().size(), 1u) << "the name drags the folder";

  list.HandleCommand(ObjectListView::kCommandShowStickies);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_TRUE(list.NoteMarkRect(hold).IsEmpty()) << "hidden marks take no press";
  }
}

TEST_F(ObjectBrowserListTest, SelectAllSelectsEveryRowOnce) {
  Show(&songs);
  ASSERT_EQ(list.list.RowCount(), 2);
  // One row is selected beforehand, so a count of 3 below would show that it had been added twice.
  list.list.SetRowState(0, true, true);
  EXPECT_TRUE(list.HandleCommand(kSelectAll));
  EXPECT_EQ(list.list.SelectedCount(), 2);
  window.invalidated.clear();
  EXPECT_TRUE(list.HandleCommand(kSelectAll));
  EXPECT_TRUE(window.invalidated.empty()) << "all selected already: nothing to repaint";
  // Gives the next command a real change to make, so the missing repaint is due to the open update
  // and not to an unchanged selection.
  list.list.SetRowState(1, false, true);
  list.list.BeginUpdate();
  // Cleared after BeginUpdate, so that only what kSelectAll itself invalidates is counted.
  window.invalidated.clear();
  list.HandleCommand(kSelectAll);
  EXPECT_EQ(list.list.SelectedCount(), 2);
  EXPECT_TRUE(window.invalidated.empty()) << "a rebuild under way repaints when it ends";
  list.list.EndUpdate();
}

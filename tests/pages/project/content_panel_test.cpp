// The content panel on a saved project's page: which objects it lists, the
// context menu's greying, the Delete key and New Folder through the page's
// services, and the folders it opens for missing sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "pages/project/content_commands.h"
#include "pages/project/content_panel.h"
#include "pages/project/device_panel.h"
#include "pages/project/project_page.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;
using namespace content_command;

// project
//   Songs          folder
//     Verse        arrangement
//       Kick       sound (its file missing)
//   Devices        folder with a mapping only
//     Synth
//   Empty          folder
//   Loop           sound
class ContentPanelTest : public tarvik_test::ModelTest {
 protected:
  // Builds the tree while the token is held, then releases it before the page is shown. The file
  // path has to be set by then, as a saved project gets the content panel instead of the
  // new-project one. Kick must be marked missing before the show too, because that is what makes
  // the panel open Songs and Verse. Delivering the pending signals at the end gives each test a
  // list that has settled.
  ContentPanelTest() {
    project->SetFilePath(token, L"C:\\Projects\\Song\\Song.tvk");
    Add(songs, *project, L"Songs");
    Add(verse, *songs, L"Verse");
    Add(kick, *verse, L"Kick");
    kick->MarkFileMissing();
    Add(devices, *project, L"Devices");
    Add(new DeviceMap(), *devices, L"Synth");
    Add(empty, *project, L"Empty");
    Add(loop, *project, L"Loop");
    page.SetRect({0, 0, 1000, 700});
    token.Release();
    page.SetShown(true);
    page.OnResized();
    SignalQueue::DeliverPending();
  }
  // Signals still queued are delivered while the page and the project exist. The members are
  // destroyed after this body, so the exclusive lock is taken again first and the tree is taken
  // down under it.
  ~ContentPanelTest() override {
    SignalQueue::DeliverPending();
    token.AcquireExclusive();
  }

  template <class T>
  T* Add(T* object, DatabaseObject& parent, const wchar_t* name) {
    // With nullptr as the last argument children end up in the order of the calls, which the
    // expected row lists rely on. The token must still be held, so this is for use before it is
    // released.
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }

  ContentPanel& Panel() { return *page.Panels().Content(); }
  ContentList& List() { return Panel().Content(); }

  // Names the visible rows from top to bottom, children of opened objects included. It takes a
  // shared lock of its own for reading the names, and relies on each row's data being a
  // DatabaseObject pointer.
  std::vector<std::wstring> Rows() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::wstring> rows;
    for (const ListRow& r : List().list.Rows()) rows.push_back(static_cast<DatabaseObject*>(r.data)->GetName());
    return rows;
  }

  // Clears the selection, then selects the named rows and makes the first of them the current one.
  // Each name must be on show: for one that is not, find gives the end and the index is one past
  // the last row.
  void SelectRows(std::initializer_list<const wchar_t*> names) {
    ListControl& rows = List().list;
    const std::vector<std::wstring> shown = Rows();
    for (std::int32_t r = 0; r < rows.RowCount(); ++r) rows.SetRowState(r, false, false);
    bool first = true;
    for (const wchar_t* name : names) {
      const auto at = static_cast<std::int32_t>(std::find(shown.begin(), shown.end(), name) - shown.begin());
      if (first) rows.SetCurrentRow(at);
      rows.SetRowState(at, true, true);
      first = false;
    }
  }

  // The order of the members matters: the page is built from the project pointer and the
  // environment, and the environment from the address of the services, so each has to be declared
  // before what uses it.
  Owned<Project> project{new Project()};
  Folder* songs = new Folder();
  Arrangement* verse = new Arrangement(token);
  Sound* kick = new Sound(token);
  Folder* devices = new Folder();
  Folder* empty = new Folder();
  Sound* loop = new Sound(token);
  // Static, so that it can run in a member initializer without touching the unfinished fixture. It
  // stores just the pointer to the services.
  static ProjectPageEnvironment Environment(const ProjectPageServices* services) {
    ProjectPageEnvironment env;
    env.buttonSize = [] { return 21; };
    env.scale = [] { return 1.0; };
    env.services = services;
    return env;
  }

  // Tests assign their callbacks after the page was built; the page still meets them because the
  // environment holds this object's address and not a copy.
  ProjectPageServices services;
  ProjectPageEnvironment env = Environment(&services);
  ProjectPage page{project.get(), env};
};

TEST_F(ContentPanelTest, ASavedProjectListsFoldersArrangementsAndSoundsAndOpensTheFoldersOfMissingSounds) {
  ASSERT_NE(page.Panels().Content(), nullptr);
  EXPECT_EQ(page.Panels().NewProject(), nullptr);
  EXPECT_EQ(Panel().id, 65605);
  EXPECT_EQ(Panel().MenuButton().id, 65606);
  // Devices holds nothing but a mapping: hidden. Songs and Verse were
  // opened for the missing Kick.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Songs", L"Verse", L"Kick", L"Empty", L"Loop"}));
  // One row is selected right after the show, though nothing here has selected it.
  EXPECT_EQ(List().list.SelectedCount(), 1);
}

TEST_F(ContentPanelTest, TheContextMenuGreysByWhatIsSelected) {
  // Each row lists the items that must be greyed, and leaving one out means it must be enabled.
  // Kick is missing its file, so the search is free for it, and being a sound it has no copies.
  // Two selected rows free the sort but grey Properties and the note.
  struct Case {
    std::initializer_list<const wchar_t*> selected;
    std::vector<int> greyed;
  } cases[] = {
      {{L"Verse"}, {kSearchMissingSounds, kSortAlphabetically}},
      {{L"Kick"}, {kSortAlphabetically, kUniqueCopy, kPhantomCopy, kTrackCopy}},
      {{L"Songs"},
       {kSearchMissingSounds, kSortAlphabetically, kOpenEditor, kOpenEditorInWindow, kUniqueCopy, kPhantomCopy,
        kTrackCopy}},
      {{L"Empty", L"Loop"},
       {kSearchMissingSounds, kOpenEditor, kOpenEditorInWindow, kUniqueCopy, kPhantomCopy, kTrackCopy, kProperties,
        kStickieNote}},
  };
  for (const Case& c : cases) {
    SelectRows(c.selected);
    SelectedObjectList selection;
    ContentSelectionFacts facts;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      List().GetSelectedObjects(hold, selection, false);
      for (const auto& e : selection) {
        ++facts.count;
        facts.missingSounds += e->Get()->IsMissing() ? 1 : 0;
        // Both flags are overwritten by each entry and end up describing the last one. For Empty
        // and Loop that leaves sound true with a count of 2, and the editor items are still
        // expected grey, so the count has to win over the type.
        facts.arrangement = e->Get()->GetType() == ObjectType::Arrangement;
        facts.sound = e->Get()->GetType() == ObjectType::Sound;
      }
    }
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildContentContextMenu(menu, facts);
    }
    std::vector<int> greyed;
    for (const std::wstring& line : sink.log)
      if (line.rfind(L"1:grey ", 0) == 0) greyed.push_back(std::stoi(line.substr(7)));
    // Both lists are sorted, so the order of the items in the menu plays no part in the
    // comparison.
    std::sort(greyed.begin(), greyed.end());
    std::vector<int> expected = c.greyed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(greyed, expected) << *c.selected.begin();
    // The entries refer to objects of the project, so the list is emptied with the lock held
    // again, as it was when they were collected.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    selection.clear();
  }
}

TEST_F(ContentPanelTest, DeleteAsksThenRemovesTheSelectedRows) {
  std::vector<std::wstring> asked;
  bool answer = false;
  services.objectLists.askDelete = [&](const std::wstring& caption, const std::wstring&) {
    asked.push_back(caption);
    return answer;
  };
  SelectRows({L"Loop"});
  // 0x2E is the Delete key. The first press is answered with No, and the second finds Loop still
  // selected and asks again, which is why the same caption is expected twice.
  EXPECT_TRUE(List().OnKey(0x2E, 0));
  answer = true;
  EXPECT_TRUE(List().OnKey(0x2E, 0));
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"Delete 'Loop'", L"Delete 'Loop'"}));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Songs", L"Verse", L"Kick", L"Empty"}));
  // Shift+Enter does nothing and is consumed.
  EXPECT_TRUE(List().OnKey(0x0D, 1));
}

TEST_F(ContentPanelTest, NewObjectsAreSetUpInTheirDialogsAndDroppedWhenCancelled) {
  std::wstring name = L"Drums";
  std::vector<ObjectType> edited;
  // Stands in for the properties dialog: a filled name is an OK, an empty one a cancel. It takes
  // the exclusive lock itself because it renames the object.
  services.objectLists.editProperties = [&](const ObjectRef& root, const ObjectRef& object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EXPECT_EQ(root.Get(), static_cast<RefTarget*>(project.get()));
    auto* made = static_cast<DatabaseObject*>(object.Get());
    // The new object has no parent while its dialog is open, so a cancel leaves nothing in the
    // tree to take out again.
    EXPECT_EQ(made->GetParent(), nullptr);
    edited.push_back(made->GetType());
    if (name.empty()) return false;
    made->SetName(hold, name);
    return true;
  };
  // New Folder is the panel's own; New Arrangement and New Sound go on to
  // the page's container, as the Content menu routes them.
  DevicePanel& container = page.Panels();
  EXPECT_TRUE(Panel().ExecuteContentCommand(kNewFolder));
  EXPECT_FALSE(Panel().ExecuteContentCommand(kNewArrangement));
  name = L"Chorus";
  EXPECT_TRUE(container.HandleCommand(kNewArrangement));
  name = L"Hit";
  EXPECT_TRUE(container.HandleCommand(kNewSound));
  name.clear();
  EXPECT_TRUE(Panel().ExecuteContentCommand(kNewFolder));
  EXPECT_TRUE(container.HandleCommand(kNewArrangement));
  EXPECT_TRUE(container.HandleCommand(kNewSound));
  SignalQueue::DeliverPending();
  // Six dialogs but three new rows: the second round, with the empty name, adds nothing.
  EXPECT_EQ(edited, (std::vector<ObjectType>{ObjectType::Folder, ObjectType::Arrangement, ObjectType::Sound,
                                             ObjectType::Folder, ObjectType::Arrangement, ObjectType::Sound}));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Songs", L"Verse", L"Kick", L"Empty", L"Loop", L"Drums", L"Chorus",
                                               L"Hit"}));
  // The folder made by the panel becomes the current row, and the arrangement and the sound made
  // later through the container do not take that over.
  EXPECT_EQ(List().CurrentObject()->GetName(), L"Drums");
}

TEST_F(ContentPanelTest, AnArrangementCopyIsNamedInItsPropertiesAndPlacedAfterItsSource) {
  std::vector<std::wstring> offered;
  bool accept = false;
  services.objectLists.editArrangementCopy = [&](const ObjectRef& copy) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* made = static_cast<DatabaseObject*>(copy.Get());
    EXPECT_EQ(made->GetParent(), nullptr) << "named before it enters the tree";
    offered.push_back(made->GetName());
    if (accept) made->SetName(hold, L"Chorus");
    return accept;
  };
  // Cancelled: the project is as it was. A sound is no source of a copy.
  List().SelectObject(verse);
  // The command counts as handled even when its dialog is cancelled.
  EXPECT_TRUE(List().ExecuteCommand(kPhantomCopy, nullptr));
  List().SelectObject(loop);
  EXPECT_TRUE(List().ExecuteCommand(kUniqueCopy, nullptr));
  SignalQueue::DeliverPending();
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Songs", L"Verse", L"Kick", L"Empty", L"Loop"}));
  accept = true;
  List().SelectObject(verse);
  EXPECT_TRUE(List().ExecuteCommand(kTrackCopy, nullptr));
  SignalQueue::DeliverPending();
  // Two names for three commands: the one on Loop never reached the dialog. The second is again
  // "Verse Copy", without a number, because the cancelled copy did not enter the project.
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"Verse Copy", L"Verse Copy"}));
  // Chorus appears below Kick because Kick is a child of Verse; among the siblings it follows
  // Verse directly, as the last check confirms.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Songs", L"Verse", L"Kick", L"Chorus", L"Empty", L"Loop"}));
  EXPECT_EQ(List().CurrentObject()->GetName(), L"Chorus");
  EXPECT_EQ(verse->NextSibling()->GetName(), L"Chorus");
}

TEST_F(ContentPanelTest, TheContentMenuOffersTheNewObjectsAndImportUngreyed) {
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    BuildContentMenu(menu);
  }
  // The whole log is compared, so a single grey line anywhere would fail the test.
  EXPECT_EQ(sink.log, (std::vector<std::wstring>{L"1:32927 New &Folder...", L"1:---", L"1:32928 New &Arrangement...",
                                                 L"1:32929 New &Sound...", L"1:---", L"1:32930 Import Media..."}));
}

TEST_F(ContentPanelTest, ImportMediaAndImportPluginImportTheChosenFilesIntoTheProject) {
  std::vector<std::wstring> chosen;
  std::vector<std::pair<std::wstring, RefTarget*>> imported;
  // Makes one recorder per kind of file. The inner lambda outlives this call, so it copies the
  // label pointer and refers only to the list, which lives as long as the test.
  const auto importer = [&](const wchar_t* what) {
    return [&imported, what](const std::vector<std::wstring>& paths, const ObjectRef& into) {
      for (const std::wstring& path : paths) imported.emplace_back(std::wstring(what) + L" " + path, into.Get());
    };
  };
  // Returns what the variable holds at the time of the command; the empty list it starts with
  // stands for a cancelled dialog.
  services.chooseMediaFiles = [&] { return chosen; };
  services.importMediaFiles = importer(L"media");
  services.choosePluginFiles = [&] { return chosen; };
  services.importPluginFiles = importer(L"plugin");
  services.chooseHardwareFiles = [&] { return chosen; };
  services.importHardwareFiles = importer(L"hardware");
  constexpr int kImportPlugin = 32939;
  constexpr int kImportHardware = 32941;
  // Cancelled: nothing imported.
  EXPECT_TRUE(page.Panels().HandleCommand(kImportMedia));
  EXPECT_TRUE(page.Panels().HandleCommand(kImportPlugin));
  EXPECT_TRUE(page.Panels().HandleCommand(kImportHardware));
  chosen = {L"C:\\Media\\a.wav", L"C:\\Media\\b.mid"};
  EXPECT_TRUE(page.Panels().HandleCommand(kImportMedia));
  chosen = {L"C:\\Plugins\\Fx.dll"};
  EXPECT_TRUE(page.Panels().HandleCommand(kImportPlugin));
  chosen = {L"C:\\Hardware\\Rack.tvk"};
  EXPECT_TRUE(page.Panels().HandleCommand(kImportHardware));
  // The recorder stores RefTarget pointers, so the project is converted to the same base before
  // the addresses are compared.
  auto* target = static_cast<RefTarget*>(project.get());
  EXPECT_EQ(imported, (std::vector<std::pair<std::wstring, RefTarget*>>{{L"media C:\\Media\\a.wav", target},
                                                                       {L"media C:\\Media\\b.mid", target},
                                                                       {L"plugin C:\\Plugins\\Fx.dll", target},
                                                                       {L"hardware C:\\Hardware\\Rack.tvk", target}}));
}

TEST_F(ContentPanelTest, ImportPluginsFromFolderScansTheChosenFolderIntoTheProjectAndKeepsItAsTheBrowsePath) {
  std::wstring chosen;
  std::vector<std::wstring> asked;
  std::vector<std::wstring> kept;
  std::vector<std::pair<std::wstring, RefTarget*>> scanned;
  services.objectLists.pluginBrowsePath = [] { return std::wstring(L"C:\\VST"); };
  // The title and the start folder are joined into one entry, so a single comparison covers both.
  // An empty return is the cancelled dialog.
  services.objectLists.browseFolder = [&](const std::wstring& title, const std::wstring& start) {
    asked.push_back(title + L" at " + start);
    return chosen;
  };
  services.setPluginBrowsePath = [&](const std::wstring& folder) { kept.push_back(folder); };
  services.importPluginFolder = [&](const std::wstring& folder, const ObjectRef& into) {
    scanned.emplace_back(folder, into.Get());
  };
  constexpr int kImportPluginFolder = 32940;
  // Cancelled: the browse path stays and nothing is scanned.
  EXPECT_TRUE(page.Panels().HandleCommand(kImportPluginFolder));
  chosen = L"C:\\VST\\Synths";
  EXPECT_TRUE(page.Panels().HandleCommand(kImportPluginFolder));
  // Both questions start at C:\VST because the stub for the browse path gives a fixed answer. The
  // chosen folder shows up just in the two lists below.
  EXPECT_EQ(asked, (std::vector<std::wstring>(2, L"VST Plugin Import Folder at C:\\VST")));
  EXPECT_EQ(kept, (std::vector<std::wstring>{L"C:\\VST\\Synths"}));
  EXPECT_EQ(scanned, (std::vector<std::pair<std::wstring, RefTarget*>>{
                         {L"C:\\VST\\Synths", static_cast<RefTarget*>(project.get())}}));
}

TEST_F(ContentPanelTest, OpenEditorInWindowTakesArrangementsAndSoundsFromCtrlEnterAndTheMenu) {
  std::vector<std::wstring> opened;
  services.objectLists.openInWindow = [&](const ObjectRef& object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    opened.push_back(static_cast<DatabaseObject*>(object.Get())->GetName());
  };
  List().SelectObject(verse);
  // 0x0D is Enter. The second argument is a set of flags: 2 is Ctrl, and below 0x10 marks the
  // keypad and 0x08 a key being held.
  EXPECT_TRUE(List().OnKey(0x0D, 2));
  // A folder does not open; keypad Enter and a held Enter do nothing.
  List().SelectObject(songs);
  EXPECT_TRUE(List().OnKey(0x0D, 2));
  List().SelectObject(loop);
  List().OnKey(0x0D, 2 | 0x10);
  List().OnKey(0x0D, 2 | 0x08);
  EXPECT_TRUE(List().ExecuteCommand(kOpenEditorInWindow, nullptr));
  // Loop is here once, from the menu command, so neither of the two Enter presses on it opened
  // anything.
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"Verse", L"Loop"}));
}

TEST(ProjectPanelPlan, ButtonListAndInfoStackInThePanel) {
  const ProjectPanelPlan plan = PlanProjectPanel(400, 600, 21, 1.0);
  EXPECT_EQ(plan.button, (Rect{5, 5, 390, 21}));
  // The list starts 10 below the button, at 5 + 21 + 10 = 36, and is 398 high. It ends at 434, and
  // 5 further down, at 600 - 161 = 439, the info part begins.
  EXPECT_EQ(plan.list, (Rect{5, 36, 390, 600 - 21 - 20 - 161}));
  EXPECT_EQ(plan.info, (Rect{0, 439, 400, 161}));
}

}  // namespace

/*
 * Runs a whole ProjectWindowFrame on a fake window, with a real project, arrangement and profile
 * list behind it. The tests act through commands, keys, drags and RequestShow, then look at the
 * current page, its editor and its tab label. Changes to the project are announced by signals that
 * wait in a queue, so a test calls SignalQueue::DeliverPending before it checks how the frame
 * answered. Objects are changed under an exclusive project lock and read under a shared one. The
 * last test calls ObjectToShowOnOpening directly, without a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/frame_commands.h"
#include "pages/frame/project_window_frame.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

// A project window frame over an open-project list of one project, with a
// generic and two arrangement profiles.
class FrameProjectPagesTest : public ::testing::Test {
 protected:
  FrameProjectPagesTest() {
    // The order matters, as the tests name profiles by index: 0 is the generic one, 1 and 2 are
    // the arrangement profiles.
    for (RegionKind kind : {RegionKind::kSpace, RegionKind::kTracks, RegionKind::kTracks}) {
      EditorProfile& profile = profiles_.Append();
      profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(kind)), nullptr, false);
      // The kind depends on the regions, so it is computed after they are inserted.
      profile.ComputeKind();
    }
    {
      // The block ends the exclusive hold before the frame is built below.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      project_ = new Project();
      project_->SetName(hold, L"Song");
      arrangement_ = new Arrangement(hold);
      arrangement_->SetName(hold, L"Main");
      arrangement_->AttachChild(hold, *project_, nullptr);
      projects_.Add(hold, project_);
    }
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.profiles = &profiles_;
    env.profileCount = [this] { return static_cast<std::int32_t>(profiles_.Count()); };
    env.openProjects = &projects_;
    // The open command is handed the project that is already in the list, so opening it adds no
    // second page.
    env.commands.openProject = [this] { return project_; };
    frame_ = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame_->AttachToWindow(&window_);
    frame_->SetShown(true);
    frame_->SetRect({0, 0, 1200, 700});
  }
  ~FrameProjectPagesTest() override {
    // The frame goes first: its environment points at the profile and project lists, and its pages
    // may still show objects of the project that CloseAll takes away.
    frame_.reset();
    projects_.CloseAll();
  }

  std::wstring TabLabel() const { return frame_->ProjectPages().front()->Button().Text(); }

  EditorProfileList profiles_{[] { return std::make_unique<EditorProfile>(); }};
  OpenProjectList projects_;
  // Plain pointers which the fixture never deletes itself; the project is closed through the list.
  Project* project_ = nullptr;
  Arrangement* arrangement_ = nullptr;
  FakeWindow window_;
  // Declared after all that its environment and window refer to, so it would also be destroyed
  // before them.
  std::unique_ptr<ProjectWindowFrame> frame_;
};

}  // namespace

TEST_F(FrameProjectPagesTest, OpenProjectShowsItsOnlyArrangementInAnEditorOfItsPage) {
  ASSERT_EQ(frame_->ProjectPages().size(), 1u);
  ProjectPage& page = *frame_->ProjectPages().front();
  EXPECT_EQ(TabLabel(), L"Song");
  EXPECT_TRUE(frame_->StartPageOpen());

  EXPECT_TRUE(frame_->ExecuteCommand(frame_commands::kOpenProject));
  // The queue is emptied before the checks, so they see the frame after it has answered the
  // command's signals.
  SignalQueue::DeliverPending();
  EXPECT_EQ(frame_->CurrentPage(), &page);
  EXPECT_FALSE(frame_->StartPageOpen());
  ASSERT_NE(page.Editor(), nullptr);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(page.ShownObject(hold), arrangement_);
  }
  // Profile 0 is generic and is passed over; 1 is the first that fits an arrangement.
  EXPECT_EQ(page.Editor()->Profile(), &profiles_.At(1));
  EXPECT_EQ(TabLabel(), L"Main");
  EXPECT_EQ(page.RectRef(), frame_->Layout().centre);
  EXPECT_EQ(page.Button().Parent(), frame_.get());

  // The project itself brings the panels back.
  frame_->RequestShow(project_, false);
  SignalQueue::DeliverPending();
  EXPECT_EQ(page.Editor(), nullptr);
  EXPECT_EQ(TabLabel(), L"Song");

  // Closing the project of the current page shows the Start page first.
  {
    // The lock is released at the end of this block, before the signals are delivered. From then
    // on the frame has no project pages, so the checks below ask the frame and no longer use page.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    projects_.Close(hold, project_);
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(frame_->ProjectPages().empty());
  EXPECT_EQ(frame_->CurrentPage(), nullptr);
  EXPECT_TRUE(frame_->StartPageOpen());
}

// The setting counts from 0. "2" names an arrangement profile and is used as it stands; "0" names
// one of the wrong kind, so the editor gets profile 1, the first that fits.
TEST_F(FrameProjectPagesTest, TheArrangementProfileSettingIsUsedOnlyForItsKind) {
  struct Case {
    const char* number;
    EditorProfile* expected;
  } cases[] = {{"2", &profiles_.At(2)}, {"0", &profiles_.At(1)}};
  // Profile 0 is generic: the page picks an arrangement profile itself.
  for (const Case& c : cases) {
    IniFile setup(L"");
    setup.SetValue("AppWindow", "ArrangementProfileNo", c.number);
    frame_->LoadSettings(setup, "AppWindow");
    ProjectPage& page = *frame_->ProjectPages().front();
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      frame_->OpenEditor(hold, arrangement_, page);
      EXPECT_EQ(page.Editor()->Profile(), c.expected) << c.number;
      // Opening nothing removes the editor, so the next case has to choose its profile afresh.
      frame_->OpenEditor(hold, nullptr, page);
      EXPECT_EQ(page.Editor(), nullptr);
    }
  }
}

TEST_F(FrameProjectPagesTest, TabLabelsFollowTheNameOfWhatThePageShows) {
  const auto rename = [](DatabaseObject* object, const wchar_t* name) {
    {
      // The hold ends with the inner block, so the frame's answers to the rename run without this
      // lock.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      object->SetName(hold, name);
    }
    SignalQueue::DeliverPending();
  };
  rename(project_, L"Tune");
  EXPECT_EQ(TabLabel(), L"Tune");

  ProjectPage& page = *frame_->ProjectPages().front();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    frame_->OpenEditor(hold, arrangement_, page);
  }
  // OpenEditor is called under a shared hold, and the label is checked only after the hold has
  // ended and the queue is empty.
  SignalQueue::DeliverPending();
  EXPECT_EQ(TabLabel(), L"Main");
  rename(arrangement_, L"Verse");
  EXPECT_EQ(TabLabel(), L"Verse");
  // The project's name is not what the page shows now.
  rename(project_, L"Album");
  EXPECT_EQ(TabLabel(), L"Verse");
}

TEST_F(FrameProjectPagesTest, ADragHoveringAProjectTabShowsItsPage) {
  ProjectPage& page = *frame_->ProjectPages().front();
  const Rect tab = page.Button().RectRef();
  ASSERT_GT(tab.width, 0);
  // The middle of the tab, in the same coordinates as the tab's rectangle.
  WidgetEvent over{0, 0, tab.x + tab.width / 2, tab.y + tab.height / 2};
  EXPECT_EQ(frame_->OnDragOver(over, false, 3), 1);
  EXPECT_EQ(frame_->CurrentPage(), &page);
  EXPECT_EQ(frame_->Highlight().Area(), tab);
  EXPECT_EQ(frame_->OnDragOver(over, true, 3), 1) << "the drop is taken and does nothing";

  // A point 40 below the tab is on no tab: the drag is refused and the highlight goes, but the
  // page that came up stays.
  WidgetEvent beside{0, 0, tab.x + tab.width / 2, tab.Bottom() + 40};
  EXPECT_EQ(frame_->OnDragOver(beside, false, 3), 0);
  EXPECT_EQ(frame_->Highlight().Area().width, 0);
  EXPECT_EQ(frame_->CurrentPage(), &page);
  // Hovers again so that there is a highlight for OnDragLeave to clear.
  frame_->OnDragOver(over, false, 3);
  frame_->OnDragLeave();
  EXPECT_EQ(frame_->Highlight().Area().width, 0);
}

// Each Backspace undoes one level: the first removes the editor but keeps the page, the second
// leaves the page for the Start page. The key is still consumed there, though nothing is left to
// go back to.
TEST_F(FrameProjectPagesTest, BackspaceGoesBackFromTheEditorToThePanelsAndThenToTheStartPage) {
  frame_->RequestShow(arrangement_, false);
  SignalQueue::DeliverPending();
  ProjectPage* page = frame_->CurrentPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Editor(), nullptr);

  EXPECT_FALSE(frame_->OnKey(8, kKeyShift)) << "with a modifier it is not the frame's";
  EXPECT_NE(page->Editor(), nullptr);
  EXPECT_TRUE(frame_->OnKey(8, 0));
  EXPECT_EQ(page->Editor(), nullptr);
  EXPECT_EQ(frame_->CurrentPage(), page);
  EXPECT_TRUE(frame_->OnKey(8, 0));
  EXPECT_TRUE(frame_->StartPageOpen());
  EXPECT_TRUE(frame_->OnKey(8, 0)) << "on the Start page it is taken and does nothing";
  EXPECT_TRUE(frame_->StartPageOpen());
}

TEST_F(FrameProjectPagesTest, F1ClosesAndOpensTheHelpPageAndCommandKeysReachTheFrame) {
  // The starting state is read rather than assumed, so the test holds whether the Help page begins
  // open or closed; two presses must lead back to it.
  const bool open = frame_->HelpPage().IsVisible();
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_NE(frame_->HelpPage().IsVisible(), open);
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_EQ(frame_->HelpPage().IsVisible(), open);
  EXPECT_FALSE(frame_->OnAppKey(112, kKeyRepeat));
  EXPECT_FALSE(frame_->ShowContextHelp(kKeyCtrl));

  // Ctrl+O is Open Project: the project's only arrangement comes up.
  EXPECT_TRUE(frame_->OnAppKey('O', kKeyCtrl));
  SignalQueue::DeliverPending();
  // An assertion that stops the test, because the next line dereferences the page.
  ASSERT_NE(frame_->CurrentPage(), nullptr);
  EXPECT_NE(frame_->CurrentPage()->Editor(), nullptr);
  EXPECT_FALSE(frame_->OnAppKey('1', kKeyCtrl));
}

TEST_F(FrameProjectPagesTest, DigitsPickTheNthFittingProfileAndTheFocusGoesToTheEditor) {
  frame_->SetChainFocused(true);  // the window has the keyboard focus
  EXPECT_TRUE(frame_->OnAppKey('1', 0)) << "without an editor the key is still taken";
  frame_->RequestShow(arrangement_, false);
  SignalQueue::DeliverPending();
  EditorView* editor = frame_->CurrentPage()->Editor();
  ASSERT_NE(editor, nullptr);
  // Profiles 1 and 2 fit (0 is generic); with eight more, 0 is the tenth.
  const auto appendArrangementProfile = [this] {
    // Appended at the end, so the indices of the earlier profiles stay as they are.
    EditorProfile& profile = profiles_.Append();
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, false);
    profile.ComputeKind();
  };
  // The rows run in order on one editor, so an expected profile may be what an earlier row left.
  // '3' finds only two fitting profiles and keeps the 2 chosen before it; '0' stands for the tenth
  // and keeps 1.
  const struct {
    int key;
    int flags;
    bool consumed;
    std::size_t profile;
  } cases[] = {
      {'2', 0, true, 2},
      {'3', 0, true, 2},  // no third fitting profile: the profile stays
      {'1', 0, true, 1},
      {'1', kKeyRepeat, false, 1},
      {'2', kKeyCtrl, false, 1},
      {'2', kKeyAlt, false, 1},
      {'2', kKeyShift, true, 1},  // the snapshot key
      {'0', kKeyShift, true, 1},
      {'0', 0, true, 1},
  };
  for (const auto& c : cases) {
    // Takes the focus away from the editor before each key, otherwise the check below could not
    // tell whether the key moved it.
    frame_->Start().SetFocus();
    EXPECT_EQ(frame_->OnAppKey(c.key, c.flags), c.consumed) << char(c.key) << " " << c.flags;
    EXPECT_EQ(editor->Profile(), &profiles_.At(c.profile)) << char(c.key) << " " << c.flags;
    // A plain digit moves the focus even when it finds no profile, as '3' and '0' do here; with
    // Shift, Ctrl, Alt or a repeat the focus stays where it was.
    EXPECT_EQ(editor->IsFocused(), c.flags == 0) << char(c.key) << " " << c.flags;
  }
  for (int i = 0; i < 8; ++i) appendArrangementProfile();
  // The eight new profiles have indices 3 to 10, so the fitting ones are 1 to 10 and the tenth is
  // index 10.
  EXPECT_TRUE(frame_->OnAppKey('0', 0));
  EXPECT_EQ(editor->Profile(), &profiles_.At(10));
  EXPECT_TRUE(frame_->OnAppKey('9', 0));
  EXPECT_EQ(editor->Profile(), &profiles_.At(9));
  EXPECT_TRUE(frame_->OnAppKey(119, 0)) << "F8 without an embedded editor or mixer does nothing but is taken";
  EXPECT_FALSE(frame_->OnAppKey(119, kKeyShift));
}

// Two frames over one open-project list and one current object, as the
// main window's and a project window's: with linking on, what one shows the
// other follows; with linking off, it stays.
TEST_F(FrameProjectPagesTest, LinkedFramesFollowTheCurrentObject) {
  ObjectRef current;
  Signal currentChanged;
  bool linked = true;
  const auto linkedEnvironment = [&] {
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.profiles = &profiles_;
    env.openProjects = &projects_;
    env.linkProjectWindows = [&] { return linked; };
    env.currentObject = [&] { return static_cast<DatabaseObject*>(current.Get()); };
    // The object is stored whether or not linking is on; only the signal depends on it. The last
    // step of the test relies on this.
    env.setCurrentObject = [&](DatabaseObject* object) {
      current.Set(object);
      if (linked) currentChanged.Emit();
    };
    env.currentObjectChanged = &currentChanged;
    return env;
  };
  FakeWindow windows[2];
  // The callbacks refer to the locals above, so the frames are declared after them and must not
  // outlive them.
  std::unique_ptr<ProjectWindowFrame> frames[2];
  for (int i = 0; i < 2; ++i) {
    frames[i] = std::make_unique<ProjectWindowFrame>(linkedEnvironment());
    frames[i]->AttachToWindow(&windows[i]);
    frames[i]->SetShown(true);
    frames[i]->SetRect({0, 0, 1200, 700});
  }
  // Gives null while the frame has no current project page.
  const auto shownIn = [&](int i) -> DatabaseObject* {
    ProjectPage* page = frames[i]->CurrentPage();
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    return page != nullptr ? page->ShownObject(hold) : nullptr;
  };

  // Frame 0 stores the object through setCurrentObject, which emits the signal; on delivery frame
  // 1 reads it through currentObject and shows it too.
  frames[0]->RequestShow(arrangement_, false);
  SignalQueue::DeliverPending();
  EXPECT_EQ(current.Get(), arrangement_);
  EXPECT_EQ(shownIn(0), arrangement_);
  EXPECT_EQ(shownIn(1), arrangement_) << "the linked frame follows";

  linked = false;
  frames[1]->RequestShow(project_, false);
  SignalQueue::DeliverPending();
  EXPECT_EQ(shownIn(1), project_);
  EXPECT_EQ(shownIn(0), arrangement_) << "unlinked frames stay";

  // Linking switched on again tells the frames at once.
  linked = true;
  // The current object has been the project since frame 1 chose it with linking off, so this
  // signal alone is enough to bring frame 0 to it.
  currentChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(shownIn(0), project_);
  for (auto& frame : frames) frame.reset();
}

TEST(FrameCommands, OpeningAProjectShowsItsOnlyArrangementElseTheProject) {
  for (int arrangements : {0, 1, 2}) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project();
    DatabaseObject* only = nullptr;
    for (int i = 0; i < arrangements; ++i) {
      auto* arrangement = new Arrangement(hold);
      arrangement->AttachChild(hold, *project, nullptr);
      only = arrangement;
    }
    // With two arrangements only holds the last one added, which is not used: the count must be
    // exactly one for an arrangement to be shown.
    DatabaseObject* expected = arrangements == 1 ? only : project;
    EXPECT_EQ(ObjectToShowOnOpening(hold, *project), expected) << arrangements;
    // This project is in no open-project list, so the test deletes it itself, still under the
    // exclusive hold.
    project->Delete(hold);
  }
}

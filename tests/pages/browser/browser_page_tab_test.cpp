// Tab leaving the Browser page: the frame's current editor is asked region
// by region (Shift+Tab from the last) to take the focus; when none does,
// the page's other panel takes it. A floating Browser page hands it to the
// main window's frame.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/setup/editor_profile_list.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "editor/view/region_factories.h"
#include "model/arrangement/arrangement.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/project_window_frame.h"
#include "tests/editor/view/named_pane.h"
#include "tests/editor/view/pane_profiles.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

// Builds a project window frame with one arrangement, an editor profile of three named panes and
// the Browser page open, then sends Tab to the page and checks where the focus went. The panes
// share two strings of state with the tests: `taken` receives the name of the pane that took the
// focus, and `refusing` holds the names that decline it. Construction runs from region views to
// profile, project and frame, and the signal queue is delivered by hand because no message loop
// runs here.
class BrowserTabTest : public ::testing::Test {
 protected:
  static constexpr std::pair<RegionKind, const char*> kPanes[] = {
      {RegionKind::kToolbar, "toolbar"}, {RegionKind::kTracks, "tracks"}, {RegionKind::kCurve, "curve"}};

  BrowserTabTest() {
    // The factories capture this fixture, so the destructor has to take them out again. They must
    // be in place before the frame builds its editor from the profile.
    for (const auto& [kind, name] : kPanes)
      RegisterRegionView(kind, [this, name = name](RegionType& descriptor) {
        return std::make_unique<NamedPane>(descriptor, taken, refusing, name);
      });
    EditorProfile& profile = profiles.Append();
    AddPanes(profile, {{RegionKind::kToolbar, 10, 500, 30},
                       {RegionKind::kTracks, 10, 500, 100},
                       {RegionKind::kCurve, 10, 500, 100}});
    profile.ComputeKind();
    {
      // The exclusive lock covers only the building of the project and its arrangement. The block
      // ends before the frame is made, so the frame does not start up with the lock held.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      project = new Project();
      arrangement = new Arrangement(hold);
      arrangement->AttachChild(hold, *project, nullptr);
      projects.Add(hold, project);
    }
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.profiles = &profiles;
    env.profileCount = [this] { return static_cast<std::int32_t>(profiles.Count()); };
    env.openProjects = &projects;
    frame = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame->AttachToWindow(&window);
    frame->SetShown(true);
    frame->SetRect({0, 0, 1200, 700});
    frame->RequestShow(arrangement, false);
    SignalQueue::DeliverPending();
    frame->ShowBrowserPage(true);
    frame->SetChainFocused(true);
    SignalQueue::DeliverPending();
  }
  // The frame goes first, while the profiles, projects and window it was given still exist. The
  // region views are unregistered last, when no editor is left that could ask for one.
  ~BrowserTabTest() override {
    frame.reset();
    projects.CloseAll();
    for (const auto& [kind, name] : kPanes) RegisterRegionView(kind, nullptr);
  }

  std::string taken;
  // The toolbar is the first region, so with it refusing, a forward Tab has to pass over it and
  // reach the tracks.
  std::set<std::string> refusing{"toolbar"};
  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  OpenProjectList projects;
  Project* project = nullptr;
  Arrangement* arrangement = nullptr;
  FakeWindow window;
  std::unique_ptr<ProjectWindowFrame> frame;
};

}  // namespace

TEST_F(BrowserTabTest, TabLeavesForTheEditorsFirstOrLastRegionThatTakesItElseTheOtherPanel) {
  BrowserPage& browser = frame->Browser();
  ASSERT_NE(frame->CurrentPage(), nullptr);
  ASSERT_NE(frame->CurrentPage()->Editor(), nullptr);
  ASSERT_TRUE(browser.FilePanel().IsVisible() && browser.ObjectPanel().IsVisible());
  browser.FilePanel().List().SetFocus();
  EXPECT_TRUE(browser.OnKey(BrowserPage::kTab, 0));
  EXPECT_EQ(taken, "tracks") << "from the file browser forward: the first region that takes it";
  browser.ObjectPanel().list.SetFocus();
  EXPECT_TRUE(browser.OnKey(BrowserPage::kTab, kKeyShift));
  EXPECT_EQ(taken, "curve") << "from the object browser backward: the last";

  refusing = {"toolbar", "tracks", "curve"};
  // `taken` still says "curve" from the step before. Without clearing it, the check that no pane
  // took the focus would fail.
  taken.clear();
  browser.FilePanel().List().SetFocus();
  EXPECT_TRUE(browser.OnKey(BrowserPage::kTab, 0));
  EXPECT_TRUE(taken.empty());
  EXPECT_TRUE(browser.ObjectPanel().IsFocused()) << "no region takes it: the other panel";
}

TEST_F(BrowserTabTest, TabFromAFloatingBrowserLeavesForTheMainFramesEditor) {
  FileBrowserServices services;
  services.mainFrame = [this] { return frame.get(); };
  BrowserPage floating(services);
  FakeWindow own;
  floating.AttachToWindow(&own);
  floating.SetShown(true);
  floating.SetRect({0, 0, 800, 500});
  SignalQueue::DeliverPending();
  ASSERT_TRUE(floating.FilePanel().IsVisible());
  floating.FilePanel().List().SetFocus();
  EXPECT_TRUE(floating.OnKey(BrowserPage::kTab, 0));
  EXPECT_EQ(taken, "tracks");
  // `own` is declared after the page and is therefore destroyed before it, so the page is hidden
  // and detached while its window still exists.
  floating.SetShown(false);
  floating.AttachToWindow(nullptr);
}

// F1 and Shift+F1 on a frame with a help sidebar: F1 opens and closes the
// Help page, Shift+F1 shows the page of the focused element in a guide view
// and keeps it there until F1 closes the sidebar.
#include <gtest/gtest.h>

#include "app/guide/guide_view.h"
#include "gui/widgets/widget_event.h"
#include "pages/frame/project_window_frame.h"
#include "tests/app/guide/guide_fakes.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

class FrameContextHelp : public ::testing::Test {
 protected:
  FrameContextHelp() {
    sources_.pages = {{ProjectWindowFrame::kElementId, L"#### The window"}, {4242, L"#### The field"}};
    field_.id = 4242;
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.guideLook = &look_;
    env.guideSources = &sources_;
    env.helpSidebar = [this] { return sidebarSetting_; };
    env.commands.focusedWidget = [this] { return focused_; };
    env.commands.contextGuide = [this] { return external_; };
    frame_ = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame_->AttachToWindow(&window_);
    frame_->SetShown(true);
    frame_->SetRect({0, 0, 1200, 700});
    frame_->ShowHelpPage(false);
  }
  ~FrameContextHelp() override { frame_.reset(); }

  static std::wstring Shown(GuideView& view) {
    const auto& elements = view.Markdown().Elements();
    return elements.empty() ? std::wstring() : elements.front().text;
  }

  FixedGuideLook look_;
  ScriptedGuideSources sources_;
  Widget field_;
  Widget* focused_ = &field_;
  GuideView* external_ = nullptr;
  bool sidebarSetting_ = false;
  FakeWindow window_;
  std::unique_ptr<ProjectWindowFrame> frame_;
};

}  // namespace

TEST_F(FrameContextHelp, ShiftF1KeepsTheFocusedElementsPageAndF1LetsItGo) {
  GuideView& sidebar = *frame_->Guide();
  // The sidebar closed and not wanted: nothing to show it in.
  EXPECT_TRUE(frame_->OnAppKey(112, kKeyShift));
  EXPECT_FALSE(frame_->HelpPage().IsVisible());
  EXPECT_FALSE(sidebar.IsLocked());

  // The setting asks for sidebars: it opens with the field's page, kept.
  sidebarSetting_ = true;
  EXPECT_TRUE(frame_->OnAppKey(112, kKeyShift));
  EXPECT_TRUE(frame_->HelpPage().IsVisible());
  EXPECT_EQ(Shown(sidebar), L"The field");
  EXPECT_TRUE(sidebar.IsLocked());
  EXPECT_TRUE(sidebar.LockButton().IsHighlighted());

  // F1 closes the sidebar and lets go of the kept page.
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_FALSE(frame_->HelpPage().IsVisible());
  EXPECT_FALSE(sidebar.IsLocked());
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_TRUE(frame_->HelpPage().IsVisible());

  EXPECT_FALSE(frame_->OnAppKey(112, kKeyShift | kKeyCtrl));
  EXPECT_FALSE(frame_->OnAppKey(112, kKeyShift | kKeyRepeat));
}

TEST_F(FrameContextHelp, TheProgramsChoiceOfGuideViewComesFirst) {
  Widget root;
  root.SetRect({0, 0, 400, 300});
  root.SetShown(true);
  GuideView window(look_, sources_);
  window.SetParent(&root);
  window.SetRect({0, 0, 400, 300});
  external_ = &window;
  sidebarSetting_ = true;
  EXPECT_TRUE(frame_->ShowContextHelp(kKeyShift));
  EXPECT_EQ(Shown(window), L"The field");
  EXPECT_TRUE(window.IsLocked());
  EXPECT_FALSE(frame_->HelpPage().IsVisible()) << "the sidebar stays closed";
  window.Detach();
}

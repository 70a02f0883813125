// The program-wide keys of the project window frame: the key table, and
// the frame's answers (Backspace back to the panels and the Start page, F1
// with the Help page, keys that send commands through the window).
#include "pages/frame/frame_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/signals/signal_queue.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/menu_bar_panel.h"
#include "pages/frame/project_window_frame.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

using frame_keys::CommandOfKey;

constexpr int kShift = kKeyShift, kCtrl = kKeyCtrl, kAlt = kKeyAlt, kRepeat = kKeyRepeat, kUp = kKeyReleased;

TEST(FrameKeys, KeysThatSendCommands) {
  const struct {
    int key;
    int flags;
    int command;
  } cases[] = {
      {'O', kCtrl, frame_commands::kOpenProject},
      {'S', kCtrl | kShift | kAlt, frame_commands::kSaveAllChanges},
      {'S', kCtrl, 32921},
      {'S', kCtrl | kShift, 32951},
      {'I', kCtrl, 32930},
      {'O', kCtrl | kRepeat, 0},
      {'O', kCtrl | kUp, 0},
      {'O', 0, 0},
      {'O', kCtrl | kShift, 0},
      {120, 0, frame_commands::kScreen1},
      {123, kCtrl | kShift | kAlt, frame_commands::kScreen1 + 3},
      {121, kRepeat, 0},
      {'W', kAlt | kUp, MenuBarPanel::kWindowMenu},
      {'P', kAlt | kUp, MenuBarPanel::kProductMenu},
      {'S', kAlt | kUp, MenuBarPanel::kSetupMenu},
      {'F', kAlt | kUp, 65601},
      {'W', kAlt, 0},
      {'W', kAlt | kCtrl | kUp, 0},
      {'1', 0, 0},
      {112, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandOfKey(c.key, c.flags), c.command) << "key " << c.key << " flags " << c.flags;
  EXPECT_EQ(frame_keys::FallbackCommand(65601), 65594);
  EXPECT_EQ(frame_keys::FallbackCommand(MenuBarPanel::kWindowMenu), 0);
}

class FrameKeysTest : public ::testing::Test {
 protected:
  FrameKeysTest() {
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      project_ = new Project();
      arrangement_ = new Arrangement(hold);
      arrangement_->AttachChild(hold, *project_, nullptr);
      projects_.Add(hold, project_);
    }
    FrameEnvironment env;
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    env.openProjects = &projects_;
    env.commands.openProject = [this] {
      ++opened_;
      return nullptr;
    };
    frame_ = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame_->AttachToWindow(&window_);
    frame_->SetShown(true);
    frame_->SetRect({0, 0, 1200, 700});
  }
  ~FrameKeysTest() override {
    frame_.reset();
    projects_.CloseAll();
  }

  OpenProjectList projects_;
  Project* project_ = nullptr;
  Arrangement* arrangement_ = nullptr;
  int opened_ = 0;
  FakeWindow window_;
  std::unique_ptr<ProjectWindowFrame> frame_;
};

}  // namespace

TEST_F(FrameKeysTest, BackspaceGoesBackFromTheEditorToThePanelsAndThenToTheStartPage) {
  frame_->RequestShow(arrangement_, false);
  SignalQueue::DeliverPending();
  ProjectPage* page = frame_->CurrentPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Editor(), nullptr);

  EXPECT_FALSE(frame_->OnKey(8, kShift)) << "with a modifier it is not the frame's";
  EXPECT_NE(page->Editor(), nullptr);
  EXPECT_TRUE(frame_->OnKey(8, 0));
  EXPECT_EQ(page->Editor(), nullptr);
  EXPECT_EQ(frame_->CurrentPage(), page);
  EXPECT_TRUE(frame_->OnKey(8, 0));
  EXPECT_TRUE(frame_->StartPageOpen());
  EXPECT_TRUE(frame_->OnKey(8, 0)) << "on the Start page it is taken and does nothing";
  EXPECT_TRUE(frame_->StartPageOpen());
}

TEST_F(FrameKeysTest, F1ClosesAndOpensTheHelpPageAndCommandKeysReachTheFrame) {
  const bool open = frame_->HelpPage().IsVisible();
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_NE(frame_->HelpPage().IsVisible(), open);
  EXPECT_TRUE(frame_->OnAppKey(112, 0));
  EXPECT_EQ(frame_->HelpPage().IsVisible(), open);
  EXPECT_FALSE(frame_->OnAppKey(112, kRepeat));
  EXPECT_FALSE(frame_->ShowContextHelp(kCtrl));

  EXPECT_TRUE(frame_->OnAppKey('O', kCtrl));
  EXPECT_EQ(opened_, 1);
  EXPECT_FALSE(frame_->OnAppKey('1', kCtrl));
}

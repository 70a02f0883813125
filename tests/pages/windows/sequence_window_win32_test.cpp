// The editor window's title on the virtual display: the edited object's
// name, and for an object edited in place inside an outer one "outer \ inner",
// following the nesting and the outer object's renames. A window saved open
// comes back hidden: its edited object is not kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "pages/windows/sequence_window.h"
#include "tests/gui/windows/window_fixtures_win32.h"
#include "tests/support/temp_folder.h"

namespace {

class EditorWindowType : public WindowClassRecord {
 public:
  EditorWindowType() : WindowClassRecord("Sequence", 0, false) {}
  WindowBase* Create() override { return new SequenceWindow(this); }
};

class SequenceWindowTitleTest : public ::testing::Test {
 protected:
  SequenceWindowTitleTest() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    outer = new Arrangement(hold);
    outer->SetName(hold, L"Song");
    inner = new Sequence(hold);
    inner->SetName(hold, L"Riff");
    event = CreateEventOf<SourceEvent>();
    event->Set(1000, 5000, 0, 1.0, inner, nullptr);
    EventEditScope scope(hold, *outer);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  ~SequenceWindowTitleTest() override {
    window.reset();
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    outer->Delete(hold);
    inner->Delete(hold);
  }

  std::wstring Title() {
    SignalQueue::DeliverPending();
    wchar_t text[128] = {};
    GetWindowTextW(static_cast<HWND>(window->Hwnd()), text, 128);
    return text;
  }

  EditorWindowType type;
  std::unique_ptr<SequenceWindow> window{static_cast<SequenceWindow*>(type.Create())};
  Arrangement* outer = nullptr;
  Sequence* inner = nullptr;
  SourceEvent* event = nullptr;
};

TEST_F(SequenceWindowTitleTest, TheTitleFollowsTheNestingAndTheOuterObjectsName) {
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    window->Editor().SetObject(hold, outer);
  }
  EXPECT_EQ(Title(), L"Song");
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    window->Editor().SetEditedObject(hold, outer, event);
  }
  EXPECT_EQ(Title(), L"Song \\ Riff");
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    outer->SetName(hold, L"Album");
  }
  EXPECT_EQ(Title(), L"Album \\ Riff");
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    window->Editor().SetEditedObject(hold, nullptr, nullptr);
    window->Editor().SetObject(hold, outer);
  }
  EXPECT_EQ(Title(), L"Album");
}

TEST_F(SequenceWindowTitleTest, AWindowSavedOpenComesBackHiddenWithoutItsObject) {
  tarvik_test::TempFolder folder;
  IniFile setup(folder.Path(L"setup.ini"));
  setup.SetValue("Window1", "WindowType", "Sequence");
  setup.SetValue("Window1", "WindowPos", "60,70,500,400");
  setup.SetValue("Window1", "Open", "1");
  ASSERT_TRUE(window->LoadPlacement(setup, "Window1"));
  SignalQueue::DeliverPending();
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(window->Hwnd())));
  EXPECT_EQ(window->FrameRect().x, 60);
}

}  // namespace

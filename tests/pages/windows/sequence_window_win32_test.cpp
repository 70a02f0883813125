// The editor window's title on the virtual display: the edited object's
// name, and for an object edited in place inside an outer one "outer \ inner",
// following the nesting and the outer object's renames.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/signals/signal_queue.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "pages/windows/sequence_window.h"
#include "tests/gui/windows/window_fixtures_win32.h"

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

}  // namespace

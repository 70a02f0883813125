// The editor window's title on the virtual display: the edited object's
// name, and for an object edited in place inside an outer one "outer \ inner",
// following the nesting and the outer object's renames. A window saved open
// comes back hidden: its edited object is not kept. Opening an event of an
// arrangement edits its object in place under the event, over the event's
// span, and an event no longer in the arrangement opens nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/setup/editor_profile_list.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view_services.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "pages/windows/sequence_window.h"
#include "tests/gui/windows/window_fixtures_win32.h"
#include "tests/support/temp_folder.h"

namespace {

// Unlike a record whose Create gives nothing, this one builds a real window, which the fixture
// casts back to SequenceWindow.
class EditorWindowType : public WindowClassRecord {
 public:
  EditorWindowType() : WindowClassRecord("Sequence", 0, false) {}
  WindowBase* Create() override { return new SequenceWindow(this); }
};

// Builds an arrangement "Song" with one event that plays the sequence "Riff". The model is changed
// under an exclusive lock held for the constructor's body, and the tests take the lock again in
// short blocks.
class SequenceWindowTitleTest : public ::testing::Test {
 protected:
  SequenceWindowTitleTest() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    outer = new Arrangement(hold);
    outer->SetName(hold, L"Song");
    inner = new Sequence(hold);
    inner->SetName(hold, L"Riff");
    event = CreateEventOf<SourceEvent>();
    // Starts at 1000 with a length of 5000, so the event ends at 6000, the visible end expected
    // when it is opened.
    event->Set(1000, 5000, 0, 1.0, inner, nullptr);
    // The insertion has to lie between Begin and Commit. Being declared after the lock, the scope
    // is also destroyed before the lock is let go.
    EventEditScope scope(hold, *outer);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  // The window goes first, before the lock is taken, because its editor may still refer to the
  // objects. The arrangement is deleted before the sequence that its event uses.
  ~SequenceWindowTitleTest() override {
    window.reset();
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    outer->Delete(hold);
    inner->Delete(hold);
  }

  // Title changes arrive as signals, so pending ones are delivered before the text is read. The
  // tests close their lock's block before they call this.
  std::wstring Title() {
    SignalQueue::DeliverPending();
    wchar_t text[128] = {};
    GetWindowTextW(static_cast<HWND>(window->Hwnd()), text, 128);
    return text;
  }

  // Has to stay above window, whose initialiser calls type.Create(): members are initialised in
  // the order of declaration and destroyed in reverse.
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
    // The outer object and the event are given together; the inner name in the title is that of
    // the event's sequence, not of the event.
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
    // Clearing the edited object ends the nesting before the arrangement is set as the plain
    // object, so the title loses its second part.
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
  // Loading succeeds and the position is used, as the x of 60 shows, but the saved "Open" of 1
  // does not bring the window up.
  ASSERT_TRUE(window->LoadPlacement(setup, "Window1"));
  SignalQueue::DeliverPending();
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(window->Hwnd())));
  EXPECT_EQ(window->FrameRect().x, 60);
}

// The note editor's profile of a window that edits nested: a ruler and the
// notes, no Play button (the arrangement plays).
class SequenceWindowOpenEventTest : public SequenceWindowTitleTest {
 protected:
  // The base constructor has already built the arrangement and the event. The kind is computed
  // after both regions are in, since it depends on what the profile holds.
  SequenceWindowOpenEventTest() {
    EditorProfile& notes = profiles.Append();
    notes.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTimeRuler)), nullptr, false);
    notes.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kNotes)), nullptr, false);
    notes.ComputeKind();
    EditorViewServices services;
    services.profiles = &profiles;
    SetEditorViewServices(services);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    arrangement.Set(outer);
  }
  // The services hold the address of profiles, so they are cleared here, before that member is
  // destroyed.
  ~SequenceWindowOpenEventTest() override { SetEditorViewServices({}); }

  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  ObjectRef arrangement;
};

// OpenEvent must return the fixture's window, not a new one. The visible range is the event's span
// in the arrangement, 1000 to 6000, and the profile is the single one in the list.
TEST_F(SequenceWindowOpenEventTest, AnEventsSequenceIsEditedUnderTheEventOverItsSpan) {
  ASSERT_EQ(SequenceWindow::OpenEvent(type, arrangement, event), window.get());
  EditorView& editor = window->Editor();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(editor.GetEditedObject(hold), inner);
  }
  EXPECT_EQ(editor.GetOuterObject(), outer);
  EXPECT_EQ(editor.GetVisibleStart(), 1000);
  EXPECT_EQ(editor.GetVisibleEnd(), 6000);
  EXPECT_EQ(editor.Profile(), &profiles.At(0));
  EXPECT_EQ(Title(), L"Song \\ Riff");
}

TEST_F(SequenceWindowOpenEventTest, AnEventTakenOutOfTheArrangementOpensNothing) {
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(hold, *outer);
    scope.Begin();
    // Takes the event out of the arrangement without destroying it, so the pointer given to
    // OpenEvent below is still valid.
    scope.Remove(event);
    scope.Commit();
  }
  EXPECT_EQ(SequenceWindow::OpenEvent(type, arrangement, event), nullptr);
  EXPECT_FALSE(window->Editor().IsNested());
  // The event no longer belongs to the arrangement, so the fixture's deletion of outer would not
  // reach it and the test deletes it itself.
  Event::Delete(event, true);
}

}  // namespace

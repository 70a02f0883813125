// The note window on the virtual display: what it shows of an object or a
// track, how typed text is stored (a track's as one undo step, an object's
// without one), and that text typed before the window is hidden or bound
// to something else is kept even when the field never lost the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "gui/views/drag_helper.h"
#include "model/arrangement/arrangement.h"
#include "model/objects/folder.h"
#include "model/tracks/track.h"
#include "pages/windows/stickie_note_window.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace {

class StickieNoteType : public WindowClassRecord {
 public:
  StickieNoteType() : WindowClassRecord(StickieNoteWindow::kTypeName, 0, true) {
    drag.starter = [](const DragStartRequest&) {};
  }
  WindowBase* Create() override { return new StickieNoteWindow(this, nullptr, &drag); }

  // The program's internal drag, whose objects a drop onto the window reads.
  DragHelper drag;
};

class StickieNoteWindowTest : public ::testing::Test {
 protected:
  StickieNoteWindowTest() {
    // The undo step's name comes from the catalogue.
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    first = new Folder();
    first->SetName(hold, L"Drums");
    second = new Folder();
    second->SetName(hold, L"Bass");
    arrangement = new Arrangement(hold);
    track = new Track(hold);
    track->SetName(hold, L"Lead");
    track->SetNote(hold, L"old");
    arrangement->AddTrack(hold, track, nullptr);
  }
  ~StickieNoteWindowTest() override {
    note.reset();
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    first->Delete(hold);
    second->Delete(hold);
    arrangement->Delete(hold);
    SetTextCatalogue(previousCatalogue);
  }

  StickieNoteWindow& Note() {
    if (!note) note.reset(static_cast<StickieNoteWindow*>(StickieNoteWindow::FirstOrNew()));
    return *note;
  }
  void Open(DatabaseObject* object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    Note().Open(hold, object);
  }
  void OpenTrack() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    Note().OpenTrack(hold, track);
  }
  // Text as the user types it: the field reports the change.
  void Type(const wchar_t* text) {
    HWND field = static_cast<HWND>(Note().EditHwnd());
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    PumpMessages(5);
  }
  // Leaving the field ends the edit.
  void LeaveField() {
    SendMessageW(static_cast<HWND>(Note().Hwnd()), WM_COMMAND, MAKEWPARAM(1, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(Note().EditHwnd()));
  }
  std::wstring Title() {
    wchar_t text[64] = {};
    GetWindowTextW(static_cast<HWND>(Note().Hwnd()), text, 64);
    return text;
  }
  std::int32_t Steps() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    return arrangement->History().Count();
  }

  TextCatalogue* previousCatalogue = CurrentTextCatalogue();
  TextCatalogue catalogue;
  StickieNoteType type;
  std::unique_ptr<StickieNoteWindow> note;
  Folder* first = nullptr;
  Folder* second = nullptr;
  Arrangement* arrangement = nullptr;
  Track* track = nullptr;
};

TEST_F(StickieNoteWindowTest, OneWindowShowsTheBoundObjectAndStoresItsNoteWithoutAnUndoStep) {
  Open(first);
  EXPECT_EQ(StickieNoteWindow::FirstOrNew(), &Note()) << "openers share the first window";
  EXPECT_TRUE(Note().IsWindowShown());
  EXPECT_EQ(Title(), L"Drums");
  Type(L"kick on one");
  LeaveField();
  EXPECT_EQ(first->GetNote(), L"kick on one");
  EXPECT_TRUE(first->IsModified());

  // Unbound it shows "<None>"; hidden it keeps nothing.
  Open(nullptr);
  PumpMessages(5);
  EXPECT_EQ(Note().BoundObject(), nullptr);
  Note().Refresh();
  EXPECT_EQ(Title(), L"<None>");
  Note().Hide();
  EXPECT_EQ(Note().Text(), L"");
}

TEST_F(StickieNoteWindowTest, TypedTextIsKeptWhenTheWindowIsHiddenOrBoundElsewhere) {
  // Typed, never left: hiding stores it.
  Open(first);
  Type(L"typed then hidden");
  Note().Hide();
  EXPECT_EQ(first->GetNote(), L"typed then hidden");
  EXPECT_EQ(Note().BoundObject(), nullptr);

  // Typed, then the window opened on another object.
  Open(first);
  Type(L"typed then rebound");
  Open(second);
  EXPECT_EQ(first->GetNote(), L"typed then rebound");
  EXPECT_EQ(Title(), L"Bass");
  EXPECT_EQ(Note().Text(), L"");
  EXPECT_EQ(second->GetNote(), L"") << "nothing typed for the new binding";
}

TEST_F(StickieNoteWindowTest, ATrackNoteIsOneUndoStepOnlyWhenTheTextChanged) {
  OpenTrack();
  EXPECT_EQ(Title(), L"Lead");
  EXPECT_EQ(Note().Text(), L"old");
  Type(L"old");
  LeaveField();
  EXPECT_EQ(Steps(), 0) << "the same text";
  Type(L"new");
  LeaveField();
  ASSERT_EQ(Steps(), 1);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(track->Properties().note, L"new");
    EXPECT_EQ(arrangement->History().Last()->GetName(), L"Edit track stickie note");
  }
  Type(L"hidden");
  Note().Hide();
  EXPECT_EQ(Steps(), 2);
}

}  // namespace

namespace {

TEST_F(StickieNoteWindowTest, ADropOfOneObjectBindsItAndAnythingElseIsRefused) {
  Open(first);
  WidgetEvent event{};
  DragHelper& drag = type.drag;
  const struct {
    const char* what;
    std::function<void()> begin;
    int answer;
  } cases[] = {
      {"nothing dragged", [&] { drag.Clear(); }, 0},
      {"the object shown", [&] { drag.BeginObjectDrag(first, nullptr, {}); }, 0},
      {"a file", [&] { drag.AddFile(L"C:\\Take.wav", kDraggedSoundFile); }, 0},
      {"two objects",
       [&] {
         SelectedObjectEntry a, b;
         a.object.Set(first);
         b.object.Set(second);
         drag.BeginObjectListDrag({&a, &b}, nullptr, {});
       },
       0},
      {"another object", [&] { drag.BeginObjectDrag(second, nullptr, {}); }, 1},
  };
  for (const auto& c : cases) {
    c.begin();
    EXPECT_EQ(Note().OnDragOver(event, false, 1 | 2 | 4), c.answer) << c.what;
    EXPECT_EQ(Note().BoundObject(), first) << c.what << ": hovering binds nothing";
  }
  EXPECT_EQ(Note().OnDragOver(event, true, 1 | 2 | 4), 1);
  EXPECT_EQ(Note().BoundObject(), second);
  EXPECT_EQ(Title(), L"Bass");
  drag.Clear();
}

}  // namespace

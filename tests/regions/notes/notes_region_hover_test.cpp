// The Notes pane's hover, its instrument key names and what a paint pass
// visits: the notes in view and the ghosts of the other sequences of the
// outer arrangement, on the host's painter (which draws nothing).
#include <gtest/gtest.h>

#include "devices/hosting/hosted_device.h"
#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "tests/regions/notes/notes_pane_fixture.h"

namespace {

// An instrument that names some of its keys for its current program.
class NamingInstrument final : public HostedDevice {
 public:
  NamingInstrument() : HostedDevice(kHostedVstPlugin) {}
  void Process(const AudioBlock&) override {}
  std::int32_t GetProgram() override { return 3; }
  bool GetMidiKeyName(std::int32_t program, std::int32_t key, std::wstring& name) override {
    if (program != 3 || key % 12 != 0) return false;
    name = L"Key " + std::to_wstring(key);
    return true;
  }
};

class NotesHoverTest : public NotesRegionTest {
 protected:
  ~NotesHoverTest() override { SetTimelineServices({}); }
  void Hover(int x, int y) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Pane().UpdateHover(token, {x, y});
  }
  // A point inside the note's bar.
  Point On(const NoteEvent& note) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Rect rect;
    EXPECT_TRUE(Pane().GetNoteRect(token, note, rect));
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
  int PaintPass() {
    Painter painter;
    Pane().Paint(painter, {0, 0, 600, kPaneHeight});
    return Pane().NotesPainted();
  }
};

TEST_F(NotesHoverTest, TheHoverFollowsThePointerRowAndNote) {
  NoteEvent* first = AddNote(60, 0, 100);
  NoteEvent* second = AddNote(60, 2 * kBeat, 100);
  Show(false);
  NotesRegion& pane = Pane();
  const Point onSecond = On(*second);
  Hover(onSecond.x, onSecond.y);
  EXPECT_EQ(pane.HoverRow(), pane.Rows().noteToRow[60]);
  EXPECT_EQ(pane.HoverNote(), second);
  // Moving left starts the walk again and finds the earlier note.
  const Point onFirst = On(*first);
  Hover(onFirst.x, onFirst.y);
  EXPECT_EQ(pane.HoverNote(), first);
  // Between the notes: the row, no note.
  Hover((onFirst.x + onSecond.x) / 2 + 20, onFirst.y);
  EXPECT_EQ(pane.HoverRow(), pane.Rows().noteToRow[60]);
  EXPECT_EQ(pane.HoverNote(), nullptr);
  // Left of the keys, or outside the pane: nothing.
  Hover(pane.KeyColumnX() - 1, onFirst.y);
  EXPECT_EQ(pane.HoverRow(), -1);
  Hover(-1, -1);
  EXPECT_EQ(pane.HoverRow(), -1);
  EXPECT_EQ(pane.HoverNote(), nullptr);
  // On the keys: the row without a note.
  Hover(pane.KeyColumnX() + 2, onFirst.y);
  EXPECT_EQ(pane.HoverRow(), pane.Rows().noteToRow[60]);
}

TEST_F(NotesHoverTest, ASelectedHoverNoteStaysOverUnselectedOnesAndDragsKeepIt) {
  NoteEvent* selected = AddNote(60, 0, 100, true);
  NoteEvent* over = AddNote(60, kBeat / 2, 100);
  Show(false);
  NotesRegion& pane = Pane();
  ASSERT_TRUE(selected->IsSelected());
  const Point at = On(*over);
  Hover(at.x - 40, at.y);
  ASSERT_EQ(pane.HoverNote(), selected);
  // Inside both notes.
  Hover(at.x - 10, at.y);
  EXPECT_EQ(pane.HoverNote(), selected);
  // While a drag runs the hover note does not change.
  pane.dragMode = 1;
  Hover(-1, -1);
  EXPECT_EQ(pane.HoverNote(), selected);
  pane.dragMode = 0;
  Hover(-1, -1);
  EXPECT_EQ(pane.HoverNote(), nullptr);
}

TEST_F(NotesHoverTest, RemovingTheHoverNoteForgetsIt) {
  NoteEvent* note = AddNote(60, 0, 100);
  Show(false);
  const Point at = On(*note);
  Hover(at.x, at.y);
  ASSERT_EQ(Pane().HoverNote(), note);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *sequence);
    scope.Begin();
    scope.Remove(note);
    scope.Commit();
  }
  EXPECT_EQ(Pane().HoverNote(), nullptr);
  SignalQueue::DeliverPending();
  EXPECT_EQ(PaintPass(), 0);
}

TEST_F(NotesHoverTest, TheInstrumentNamesItsKeysForItsProgram) {
  NamingInstrument instrument;
  TimelineServices services;
  services.trackInstance = [&](LockToken&, const Track& of) -> HostedDevice* {
    return &of == track ? &instrument : nullptr;
  };
  SetTimelineServices(std::move(services));
  Show(true);
  SignalQueue::DeliverPending();
  NotesRegion& pane = Pane();
  ASSERT_TRUE(pane.DeviceNamesPresent());
  EXPECT_EQ(pane.DeviceNoteName(36), L"Key 36");
  EXPECT_EQ(pane.DeviceNoteName(37), L"");
  // The program's names change: they are read again.
  services = {};
  SetTimelineServices({});
  instrument.ProgramNamesChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_FALSE(pane.DeviceNamesPresent());
}

TEST_F(NotesHoverTest, APaintPassVisitsTheNotesInViewOnly) {
  for (int i = 0; i < 40; ++i) AddNote(60 + i % 5, i * kBeat / 4, 100);
  Show(false);
  NotesRegion& pane = Pane();
  view.SetTimeRange(0, 4 * kBeat);
  SignalQueue::DeliverPending();
  // Notes a beat long every quarter beat: 16 start in the view, the one
  // before them does not reach it.
  EXPECT_EQ(PaintPass(), 16);
  view.SetTimeRange(2 * kBeat, 4 * kBeat);
  SignalQueue::DeliverPending();
  EXPECT_EQ(PaintPass(), 8 + 3);
  EXPECT_EQ(pane.GhostNotesPainted(), 0);
}

TEST_F(NotesHoverTest, GhostsComeFromTheOtherSequencesOfTheSameMode) {
  AddNote(60, 0, 100);
  Sequence* other = AddSequence();
  Track* piano = AddTrack(false);
  Track* drums = AddTrack(true);
  for (int i = 0; i < 4; ++i) AddNoteTo(*other, 50 + i, i * kBeat, 100);
  AddPlay(*other, *piano, 4 * kBeat, 8 * kBeat);
  AddPlay(*other, *drums, 4 * kBeat, 8 * kBeat);
  // The edited sequence played a second time is a ghost too.
  AddPlay(*sequence, *piano, 12 * kBeat, 4 * kBeat);
  Show(true);
  NotesRegion& pane = Pane();
  view.SetTimeRange(0, 16 * kBeat);
  SignalQueue::DeliverPending();
  ASSERT_TRUE(pane.GhostMode());
  PaintPass();
  EXPECT_EQ(pane.GhostNotesPainted(), 4 + 1);
  ClickHeaderButton(NotesHeaderButton::kGhost);
  PaintPass();
  EXPECT_EQ(pane.GhostNotesPainted(), 0);
}

}  // namespace

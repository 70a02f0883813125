// Undo gives a sequence back the end position it had before the step, also
// where its events alone would call for another one: a note sequence whose
// only note lies before position 0 (its end is 0, the note ends at -575),
// and a curve whose long marker reaches past its last point.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "actions/events/copy_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/segments/insert_blank_action.h"
#include "actions/segments/insert_events_action.h"
#include "actions/segments/paste_events_action.h"
#include "actions/timing/timing_adjustments_actions.h"
#include "model/copying/object_clipboard.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

// Runs seven-hundred-odd positions of edits through one loop: two fixture builders supply a
// sequence, a table of factories supplies the action, and the test compares the end position
// before the step, after it, after undo, after redo and after a second undo. The builders put
// events in through Place, which marks them selected so that the clipboard copy has something to
// take. The clipboard is shared by the whole loop, so a case must fill it before its action is
// made and clear it afterwards.
class UndoRestoresEndTest : public ActionTest {
 protected:
  // A selected event at position that reverting its timing moves by 1000.
  template <class T>
  T* Place(Sequence& owner, std::int64_t position, std::int64_t length) {
    auto* e = CreateEventOf<T>();
    e->position = position;
    e->length = length;
    e->flags |= event_flags::kSelected;
    e->positionAdjust = -1000;
    EventEditScope scope(token, owner);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  Sequence* EarlyNotes() {
    auto* notes = NewChild<Sequence>();
    // With the adjustment of -1000 taken back, this note goes from -600 to 400 and ends at 425, so
    // the step carries its end across 0.
    Place<NoteEvent>(*notes, -600, 25);
    return notes;
  }
  Sequence* LongMarkerCurve() {
    auto* curve = NewChild<Sequence>();
    curve->SetKind(SequenceKind::Curve);
    // The marker ends at 0 + 1000 = 1000, while the last point is at 500, so the two disagree
    // about where the curve ends.
    Place<MarkerEvent>(*curve, 0, 1000);
    Place<PointEvent>(*curve, 500, 0);
    return curve;
  }
  NoteEvent* NewNote(std::int64_t position) {
    auto* n = CreateEventOf<NoteEvent>();
    // At 2000 with length 10 the note ends at 2010, past the events of both fixtures.
    n->position = position;
    n->length = 10;
    n->note = 64;
    return n;
  }

  ObjectClipboard clipboard;
};

TEST_F(UndoRestoresEndTest, UndoGivesBackTheEndPosition) {
  struct Case {
    const char* name;
    // A factory, not a finished action, because the constructors take the sequence and the
    // clipboard as they are at that moment.
    std::function<std::unique_ptr<EditAction>(Sequence&)> make;
  };
  const Case cases[] = {
      {"insert events",
       [this](Sequence& s) { return std::make_unique<InsertEventsAction>(token, clipboard, s, 100, 0); }},
      {"insert blank", [this](Sequence& s) { return std::make_unique<InsertBlankAction>(token, s, -700, 1000); }},
      {"revert timing", [this](Sequence& s) { return std::make_unique<RevertTimingAdjustmentsAction>(token, s); }},
      {"new event", [this](Sequence&) { return std::make_unique<NewEventAction>(NewNote(2000), false, false); }},
      {"paste events",
       [this](Sequence& s) { return std::make_unique<PasteEventsAction>(token, clipboard, s, 100, 0); }},
      {"copy events",
       [this](Sequence& s) { return std::make_unique<CopyEventsAction>(token, s, move_mode::kTime, 1000, 0, false); }},
  };
  const std::pair<const char*, std::function<Sequence*()>> fixtures[] = {
      {"early notes", [this] { return EarlyNotes(); }},
      {"long marker", [this] { return LongMarkerCurve(); }},
  };
  for (const auto& [fixture, build] : fixtures)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(fixture) + ", " + c.name);
      // A new sequence for each case, so that no case starts from the edits of another.
      Sequence* sequence = build();
      const std::int64_t before = sequence->GetEndPosition();
      clipboard.CopySelectedEvents(token, *sequence, 0);
      sequence->PerformAction(token, c.make(*sequence));
      const std::int64_t after = sequence->GetEndPosition();
      // Without a changed end the undo checks below would pass even if undo left the end alone.
      EXPECT_NE(after, before);
      ASSERT_TRUE(sequence->History().Undo());
      EXPECT_EQ(sequence->GetEndPosition(), before);
      ASSERT_TRUE(sequence->History().Redo());
      EXPECT_EQ(sequence->GetEndPosition(), after);
      // The second undo shows that redo did not spoil the end position kept for undo.
      ASSERT_TRUE(sequence->History().Undo());
      EXPECT_EQ(sequence->GetEndPosition(), before);
      clipboard.Clear(token);
    }
}

}  // namespace

// Events at one position keep their order through every step: value
// changes leave the events where they stand, and events an action takes
// out come back to their own places, so that undo gives back the very list
// (for two curve points at one position the order decides the value).

#include <gtest/gtest.h>

#include <functional>

#include "actions/curves/adjust_points_action.h"
#include "actions/curves/mirror_point_actions.h"
#include "actions/curves/move_point_event_action.h"
#include "actions/curves/move_point_events_action.h"
#include "actions/curves/point_walk.h"
#include "actions/curves/transform_to_spline_curve_action.h"
#include "actions/merge/merge_events_action.h"
#include "actions/notes/adjust_velocities_action.h"
#include "actions/notes/mirror_note_actions.h"
#include "actions/notes/move_note_events_action.h"
#include "actions/notes/note_value_actions.h"
#include "actions/notes/resize_note_actions.h"
#include "actions/notes/split_note_events_action.h"
#include "actions/slicing/strip_silence_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "model/timeline/grid.h"
#include "tests/actions/sound_action_fixture.h"

using namespace tarvik_test;

namespace {

// Compares event lists by pointer. An undo that put back equal copies, or the same events in
// another order at a shared position, would fail here although each position and value matched.
class EqualPositionOrderTest : public SoundActionTest {
 protected:
  // Performs, undoes and redoes, requiring the list after undo to be the
  // list from before and the list after redo the one after the first step.
  void ExpectExactSteps(Sequence& owner, std::unique_ptr<EditAction> action,
                        const std::function<void(EditAction&)>& afterPerform = nullptr) {
    const std::vector<Event*> before = List(owner);
    // Kept because afterPerform has to reach the action once the owner has taken it over.
    EditAction* raw = action.get();
    owner.PerformAction(token, std::move(action));
    // Some actions get their actual change through a further call after being performed. It has to
    // happen before the second list is taken, so that redo is compared with the finished result.
    if (afterPerform) afterPerform(*raw);
    const std::vector<Event*> after = List(owner);
    // A failed assertion leaves this helper alone; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(owner.History().Undo());
    EXPECT_EQ(List(owner), before);
    ASSERT_TRUE(owner.History().Redo());
    EXPECT_EQ(List(owner), after);
    // The second undo starts from the redone state, so it shows whether redo leaves the action
    // able to find the original places again.
    ASSERT_TRUE(owner.History().Undo());
    EXPECT_EQ(List(owner), before);
  }
  static std::vector<Event*> List(const Sequence& owner) {
    std::vector<Event*> events;
    for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e)) events.push_back(e);
    return events;
  }
  // Makes a source with a single note that begins at 0 and lasts the given length, for sequence
  // events that need something to play.
  Sequence* NotesSource(std::int64_t length) {
    auto* source = NewChild<Sequence>();
    EventEditScope scope(token, *source);
    scope.Begin();
    auto* n = CreateEventOf<NoteEvent>();
    n->position = 0;
    n->length = length;
    scope.Insert(n, nullptr);
    scope.Commit();
    return source;
  }
};

TEST_F(EqualPositionOrderTest, NoteChangesLeaveNotesOfOnePositionInTheirOrder) {
  struct Case {
    const char* name;
    // A factory instead of a ready action: the loop calls it after placing the notes of the case,
    // so that the action is built on the list it is meant to change.
    std::function<std::unique_ptr<EditAction>(LockToken&, Sequence&)> make;
    std::function<void(EditAction&)> afterPerform;
  };
  Sequence& owner = *arrangement;
  const Case cases[] = {
      {"transpose", [](LockToken& t, Sequence& o) { return std::make_unique<TransposeEventsAction>(t, o, 2); }},
      {"velocity", [](LockToken& t, Sequence& o) { return std::make_unique<EditAttackVelocityAction>(t, o, 10); }},
      {"adjust velocities", [](LockToken& t, Sequence& o) { return std::make_unique<AdjustVelocitiesAction>(t, o); },
       [this, &owner](EditAction& a) {
         VelocityAdjustment s;
         // This action is built without settings; the offset reaches it through Compute, after it
         // was performed.
         s.offsetVelocity = -20;
         static_cast<AdjustVelocitiesAction&>(a).Compute(token, owner, s);
       }},
      {"invert", [](LockToken& t, Sequence& o) { return std::make_unique<InvertNotesAction>(t, o, true, true); }},
      {"reverse", [](LockToken& t, Sequence& o) { return std::make_unique<ReverseNotesAction>(t, o, true, true); }},
      {"split", [](LockToken& t, Sequence& o) { return std::make_unique<SplitNoteEventsAction>(t, o, 50); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three notes at one position; the first two are changed.
    Note(0, 100, true, 60)->velocity = 90;
    Note(0, 100, true, 62);
    // Not selected, so it should stay last while the two notes before it change.
    Note(0, 100, false, 64);
    ExpectExactSteps(owner, c.make(token, owner), c.afterPerform);
    // History and events are both emptied, so that the next case starts from nothing but the notes
    // it places itself.
    arrangement->History().Clear();
    ClearEvents();
  }
}

TEST_F(EqualPositionOrderTest, MovedNotesComeBackBeforeTheirNeighboursOfOnePosition) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<EditAction>(LockToken&, Sequence&)> make;
  };
  // Moving by 100 lands on the note at 100, and moving the start by 50 lands on the note at 50, so
  // both cases also meet a foreign note at the target.
  const Case cases[] = {
      {"move", [](LockToken& t, Sequence& o) { return std::make_unique<MoveNoteEventsAction>(t, o, 100, NoteRows{}); }},
      {"resize start",
       [](LockToken& t, Sequence& o) { return std::make_unique<ResizeNoteStartAction>(t, o, 50, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The moved note stands before a note of its position; another note
    // waits where it lands.
    Note(0, 100, true, 60);
    Note(0, 100, false, 62);
    Note(100, 100, false, 64);
    Note(50, 10, false, 65);
    // After undo, two notes stand at 0 again. Their positions are equal and cannot tell which came
    // first, so the action has to remember the moved note's place.
    ExpectExactSteps(*arrangement, c.make(token, *arrangement));
    arrangement->History().Clear();
    ClearEvents();
  }
}

// Works on a new curve for each case, each with its own history, so unlike the note tests these
// loops have nothing to clear between cases.
class CurveOrderTest : public EqualPositionOrderTest {
 protected:
  Sequence* NewCurve() {
    auto* curve = NewChild<Sequence>();
    curve->SetKind(SequenceKind::Curve);
    return curve;
  }
  PointEvent* Point(Sequence& curve, std::int64_t position, std::uint32_t value, bool selected) {
    auto* p = CreateEventOf<PointEvent>();
    p->position = position;
    p->value = value;
    if (selected) p->flags |= event_flags::kSelected;
    EventEditScope scope(token, curve);
    scope.Begin();
    // Points inserted at one position stand in the order of the calls, which is how the tests
    // build a jump: the value before it first, the value after it second.
    scope.Insert(p, nullptr);
    scope.Commit();
    return p;
  }
};

TEST_F(CurveOrderTest, PointChangesKeepTheOrderOfAJump) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<EditAction>(LockToken&, Sequence&)> make;
    std::function<void(EditAction&, Sequence&)> afterPerform;
  };
  const Case cases[] = {
      {"adjust", [](LockToken& t, Sequence& o) { return std::make_unique<AdjustPointsAction>(t, o); },
       [this](EditAction& a, Sequence& curve) {
         static_cast<AdjustPointsAction&>(a).Compute(token, curve, 0, 0, 0x100, 0, 1);
       }},
      {"reverse", [](LockToken& t, Sequence& o) { return std::make_unique<ReversePointEventsAction>(t, o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sequence* curve = NewCurve();
    // A jump at 100 (from the first value to the second), the first point
    // of it and the point at 200 selected.
    Point(*curve, 0, 0x1000, false);
    Point(*curve, 100, 0x2000, true);
    // Shares its position with the selected point before it. If an action put the two back the
    // other way round, the curve would go on from 100 with 0x2000 instead of 0x3000.
    Point(*curve, 100, 0x3000, false);
    Point(*curve, 200, 0x4000, true);
    // ExpectExactSteps passes on just the action, so the lambda adds the curve of this case. A
    // case without a follow-up gets an empty function, which the helper skips; naming the type
    // gives both branches a common one.
    ExpectExactSteps(*curve, c.make(token, *curve),
                     c.afterPerform ? [&](EditAction& a) { c.afterPerform(a, *curve); }
                                    : std::function<void(EditAction&)>());
  }
}

TEST_F(CurveOrderTest, MovedPointsComeBackToTheirPlaceInAJump) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<EditAction>(Sequence&, PointEvent&)> make;
    std::function<void(EditAction&, Sequence&)> afterPerform;
  };
  const Case cases[] = {
      {"move the selection",
       [this](Sequence& o, PointEvent&) { return std::make_unique<MovePointEventsAction>(token, o, 50, 0); },
       nullptr},
      {"drag one point", [](Sequence&, PointEvent& p) { return std::make_unique<MovePointEventAction>(p); },
       [this](EditAction& a, Sequence& curve) {
         // Two drag steps within one action, so undo has to lead back to the place before the
         // first step, not to the one between them.
         static_cast<MovePointEventAction&>(a).MoveTo(token, curve, 40, 0x2800);
         // Asks for 150, but the second point of the jump stands at 100, so the drag stops one
         // short of it, at 99.
         static_cast<MovePointEventAction&>(a).MoveTo(token, curve, 150, 0x2500);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sequence* curve = NewCurve();
    // A jump at 100 whose first point moves away and comes back.
    Point(*curve, 0, 0x1000, false);
    PointEvent* moved = Point(*curve, 100, 0x2000, true);
    Point(*curve, 100, 0x3000, false);
    // Also selected, so the first case moves two points by 50: 200 goes to 250, and 100 goes to
    // 150, past the second point of the jump. The drag ignores the selection and takes the one
    // point it is given.
    Point(*curve, 200, 0x4000, true);
    ExpectExactSteps(*curve, c.make(*curve, *moved),
                     c.afterPerform ? [&](EditAction& a) { c.afterPerform(a, *curve); }
                                    : std::function<void(EditAction&)>());
  }
}

TEST_F(CurveOrderTest, ADragOfTheValueAloneLeavesThePointInItsJump) {
  Sequence* curve = NewCurve();
  // Leaves the dragged point no room: one past this neighbour is 100, the point's own position,
  // and the next neighbour is at 100 as well.
  Point(*curve, 99, 0x1000, false);
  PointEvent* dragged = Point(*curve, 100, 0x2000, false);
  PointEvent* second = Point(*curve, 100, 0x3000, false);
  ExpectExactSteps(*curve, std::make_unique<MovePointEventAction>(*dragged), [&](EditAction& a) {
    static_cast<MovePointEventAction&>(a).MoveTo(token, *curve, 100, 0x2800);
    EXPECT_EQ(dragged->value, 0x2800u);
    // Checked while the drag is in effect, because ExpectExactSteps compares the performed list
    // just with the redone one and would accept a swap that both share.
    EXPECT_EQ(curve->NextEvent(dragged), second);
  });
}

TEST_F(CurveOrderTest, ASplineFitKeepsTheJumpItEndsOn) {
  Sequence* curve = NewCurve();
  // The spline point that starts the jump at 100 joins the fit of the run
  // before it; the second point of the jump stays as it is.
  Point(*curve, 0, 0x1000, false);
  PointEvent* spline = Point(*curve, 100, 0x2000, false);
  SetShape(*spline, point_shape::kSpline);
  spline->handleAngle = 0.5f;
  PointEvent* second = Point(*curve, 100, 0x3000, false);
  // The end of 100 is exclusive, so neither point of the jump lies in the range. The first one
  // takes part because of its spline shape, and the plain second one stays outside.
  ExpectExactSteps(*curve, std::make_unique<TransformToSplineCurveAction>(token, *curve, 0, 100),
                   [&](EditAction&) {
                     // Looks at the performed state directly: the event before the untouched
                     // second point must still carry the value from which the jump starts, even
                     // though a fitted point has replaced the original.
                     ASSERT_NE(curve->PreviousEvent(second), nullptr);
                     EXPECT_EQ(static_cast<PointEvent*>(curve->PreviousEvent(second))->value, 0x2000u);
                   });
}

TEST_F(EqualPositionOrderTest, RemovedEventsComeBackToTheirPlaces) {
  struct Case {
    const char* name;
    // Needs no arguments, as the cases capture the fixture; it is still called after the events of
    // the case are in place.
    std::function<std::unique_ptr<EditAction>()> make;
  };
  const Case cases[] = {
      {"cut track", [this] { return std::make_unique<CutTrackAction>(token, tracks[0]); }},
      {"strip silence", [this] { return std::make_unique<StripSilenceInEventsAction>(token, *arrangement, grid_code::kBar); }},
      {"merge", [this] { return std::make_unique<MergeEventsAction>(token, *arrangement); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Track 0's events are taken; its first one stands before track 1's
    // event at the same position.
    Sequence* riff = NotesSource(kTicksPerWholeNote / 4);
    // Track 0's two events are marked for the strip and merge actions, which are given no track;
    // the cut names the track itself.
    Seq(0, kTicksPerWholeNote, riff, tracks[0], true);
    Seq(0, kTicksPerWholeNote, riff, tracks[1]);
    Seq(kTicksPerWholeNote, kTicksPerWholeNote, riff, tracks[0], true);
    // The two events return to different sides of the one that stayed: the first before track 1's
    // event at 0, the second behind it.
    ExpectExactSteps(*arrangement, c.make());
    arrangement->History().Clear();
    ClearEvents();
  }
}

}  // namespace

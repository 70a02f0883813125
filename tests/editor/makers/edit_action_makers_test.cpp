// The editor's makers: each returns its action unperformed, named for the
// undo history as the command's table says.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actions/edit_action.h"
#include "editor/makers/edit_action_makers.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Calls the makers on an arrangement and on a notes sequence and checks that each hands back an
// action that has not been performed. The name must match the table, and the object's history and
// event count must be as they were before the call. Performing an action and recording it are left
// to the caller, so a maker that did either would fail here.
class EventActionMakersTest : public ArrangementTest {
 protected:
  EventActionMakersTest() {
    notes = new Sequence(token);
    notes->SetKind(SequenceKind::Notes);
    // Attached to the fixture's project, so the notes sequence has a parent as the arrangement's
    // objects do.
    notes->AttachChild(token, *project, nullptr);
  }
  Sequence* notes;
};

// Gives makers with different parameters one signature: those taking only the token and the
// sequence are stored directly, the others through a lambda that fills in the rest.
struct EventMakerCase {
  const char* maker;
  std::function<std::unique_ptr<EditAction>(LockToken&, Sequence&)> make;
  const wchar_t* name;
};

TEST_F(EventActionMakersTest, EveryMakerReturnsItsActionUnperformedWithItsUndoName) {
  // Left empty, as the insert and paste makers must return an action even then. The lambdas below
  // hold it by reference, so it has to outlive the table.
  ObjectClipboard clipboard;
  // Makers with options appear once for each name they can give: the invert maker's two flags
  // choose notes, velocities or both, and the reverse maker's second flag adds the velocities to
  // the name.
  const EventMakerCase cases[] = {
      {"delete", MakeDeleteEventsAction, L"Delete events"},
      {"cut", MakeCutSelectedEventsAction, L"Cut selected events"},
      {"bundle", MakeBundleEventsAction, L"Bundle events"},
      {"unbundle", MakeUnbundleEventsAction, L"Unbundle events"},
      {"mute", MakeMuteEventsAction, L"Mute events"},
      {"unmute", MakeUnmuteEventsAction, L"Unmute events"},
      {"revert timing", MakeRevertTimingAdjustmentsAction, L"Revert timing adjustments"},
      {"commit timing", MakeCommitTimingAdjustmentsAction, L"Commit timing adjustments"},
      {"merge", MakeMergeEventsAction, L"Merge events"},
      {"crop", MakeCropAction, L"Crop"},
      {"clone", [](LockToken& t, Sequence& s) { return MakeCloneAction(t, s, true); }, L"Clone"},
      {"invert points", MakeInvertPointEventsAction, L"Invert point events"},
      {"reverse points", MakeReversePointEventsAction, L"Reverse point events"},
      {"backward tangent", MakeResetSplineBackwardTangentAction, L"Reset spline backward tangent"},
      {"forward tangent", MakeResetSplineForwardTangentAction, L"Reset spline forward tangent"},
      {"point type", [](LockToken& t, Sequence& s) { return MakeConvertPointEventTypeAction(t, s, 1); },
       L"Convert point event type"},
      {"invert notes", [](LockToken& t, Sequence& s) { return MakeInvertNotesAction(t, s, true, false); },
       L"Invert notes"},
      {"invert velocities", [](LockToken& t, Sequence& s) { return MakeInvertNotesAction(t, s, false, true); },
       L"Invert velocities"},
      {"invert both", [](LockToken& t, Sequence& s) { return MakeInvertNotesAction(t, s, true, true); },
       L"Invert notes and velocities"},
      {"reverse notes", [](LockToken& t, Sequence& s) { return MakeReverseNotesAction(t, s, true, false); },
       L"Reverse notes"},
      {"reverse both", [](LockToken& t, Sequence& s) { return MakeReverseNotesAction(t, s, true, true); },
       L"Reverse notes and velocities"},
      {"quantize", [](LockToken& t, Sequence& s) { return MakeQuantizeEventStartAction(t, s, 4); },
       L"Quantize event start"},
      {"length", [](LockToken& t, Sequence& s) { return MakeSetEventLengthAction(t, s, 4); }, L"Set event length"},
      {"split", [](LockToken& t, Sequence& s) { return MakeSplitEventsAction(t, s, 100); }, L"Split events"},
      {"blank", [](LockToken& t, Sequence& s) { return MakeInsertBlankAction(t, s, 0, 100); }, L"Insert blank"},
      {"insert", [&](LockToken& t, Sequence& s) { return MakeInsertEventsAction(t, clipboard, s, 0, 0); },
       L"Insert events"},
      {"paste", [&](LockToken& t, Sequence& s) { return MakePasteEventsAction(t, clipboard, s, 0, 0); },
       L"Paste events"},
  };
  // The cast gives both entries the same pointer type, which the braced list needs in order to
  // compile.
  for (Sequence* object : {static_cast<Sequence*>(arrangement), notes}) {
    // Taken once per object and compared after each maker, so the first one to add or remove an
    // event is the one named by the trace.
    const std::int32_t events = object->GetEventCount();
    for (const EventMakerCase& c : cases) {
      SCOPED_TRACE(c.maker);
      // The action is destroyed unperformed at the end of each round, so the next maker finds the
      // object unchanged.
      std::unique_ptr<EditAction> action = c.make(token, *object);
      // Stops the test here, since the checks that follow use the pointer.
      ASSERT_NE(action, nullptr);
      EXPECT_FALSE(action->IsDone());
      EXPECT_EQ(action->GetName(), c.name);
      EXPECT_TRUE(object->History().Empty());
      EXPECT_EQ(object->GetEventCount(), events);
    }
  }
  // Kept out of the table because it is tried on the arrangement alone, not on the notes sequence.
  auto crossfade = MakeCrossfadeEventsAction(token, *arrangement);
  ASSERT_NE(crossfade, nullptr);
  EXPECT_EQ(crossfade->GetName(), L"Crossfade events");
}

}  // namespace

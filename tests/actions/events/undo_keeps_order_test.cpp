// A step that puts moved events back where it took them from keeps the
// list in position order, also when the events around those places have
// changed their order among themselves in the meantime.

#include <gtest/gtest.h>

#include <functional>

#include "actions/events/move_events_action.h"
#include "actions/timing/quantize_event_start_action.h"
#include "model/timeline/grid.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using UndoKeepsOrderTest = ActionTest;

bool InPositionOrder(const Sequence& owner) {
  for (Event* e = owner.FirstEvent(); e != nullptr && owner.NextEvent(e) != nullptr; e = owner.NextEvent(e))
    if (owner.NextEvent(e)->position < e->position) return false;
  return true;
}

TEST_F(UndoKeepsOrderTest, MovedNotesComeBackInPositionOrder) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<EditAction>()> make;
  };
  const Case cases[] = {
      {"move", [this] { return std::make_unique<MoveEventsAction>(token, *arrangement, move_mode::kTime, 1000, 0); }},
      {"quantize", [this] { return std::make_unique<QuantizeEventStartAction>(token, *arrangement, grid_code::kBar); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteEvent* early = Note(-909, 10, true);
    NoteEvent* first = Note(0, 10);
    NoteEvent* second = Note(0, 10);
    Perform(c.make());
    ASSERT_NE(early->position, -909);
    {
      // An edit outside the history swaps the two notes at 0.
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Remove(first);
      scope.Insert(first, second);
      scope.Commit();
    }
    ASSERT_TRUE(Undo());
    EXPECT_EQ(early->position, -909);
    EXPECT_TRUE(InPositionOrder(*arrangement));
    EXPECT_EQ(arrangement->FirstEvent(), early);
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(InPositionOrder(*arrangement));
    arrangement->History().Clear();
    ClearEvents();
  }
}

}  // namespace

// An event dialog's OK is refused once its sequence is gone or its undo
// history moved since the dialog was built.
#include <gtest/gtest.h>

#include "actions/compound_action.h"
#include "dialogs/properties/event_edit_target.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class EventEditTargetTest : public ModelTest {};

TEST_F(EventEditTargetTest, AStaleDialogsEditIsRefused) {
  Owned<Sequence> sequence(new Sequence(token));
  EventEditTarget fresh(sequence.get());
  EXPECT_FALSE(fresh.IsNewEvent());
  EXPECT_EQ(fresh.Current(), sequence.get());

  ASSERT_NE(PerformCompoundAction(*sequence, token), nullptr);
  EXPECT_EQ(fresh.Current(), nullptr) << "an edit since";

  EventEditTarget undone(sequence.get());
  ASSERT_TRUE(sequence->History().Undo());
  EXPECT_EQ(undone.Current(), nullptr) << "an undo since";

  EventEditTarget later(sequence.get());
  EXPECT_EQ(later.Current(), sequence.get());
  sequence.reset();
  EXPECT_EQ(later.Current(), nullptr);
}

TEST_F(EventEditTargetTest, ANewEventHasNoSequence) {
  EventEditTarget target(nullptr);
  EXPECT_TRUE(target.IsNewEvent());
  EXPECT_EQ(target.Current(), nullptr);
}

}  // namespace

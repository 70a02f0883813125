/*
 * Checks the contract between actions, compounds and histories: the order of steps, what is rolled
 * back when one fails, and who owns an object when a step is dropped. TaggedAction writes each
 * step to the fixture's log, so a test can compare the exact sequence, and it can be told to fail.
 * InsertNoteAction adds a real change to the owner's list, which shows whether a rollback truly
 * happened. The later tests cover links between two histories and the scaling of values to a
 * range.
 */
#include "actions/compound_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/linked_undo_action.h"
#include "actions/scale_to_range.h"
#include "actions/tracks/new_track_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/model_settings.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Appends its tag to a log on each step (or "fail" and the tag when told to
// fail that step); checks that the lock is held.
class TaggedAction : public EditAction {
 public:
  // Keeps a reference to the log, so the log must outlive the action.
  TaggedAction(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  bool DoRedo(LockToken& token, Sequence& owner) override {
    EXPECT_TRUE(token.IsHeld());
    EXPECT_TRUE(token.IsExclusive());
    return Step(failRedo, "redo ");
  }
  bool DoUndo(LockToken& token, Sequence& owner) override { return Step(failUndo, "undo "); }

  bool failRedo = false;
  bool failUndo = false;

 private:
  // A failing step is logged as well, which shows how far a compound got before it stopped.
  bool Step(bool fail, const char* what) {
    log_.push_back((fail ? "fail " : what) + tag_);
    return !fail;
  }
  std::vector<std::string>& log_;
  std::string tag_;
};

// Links a note into the owner on redo and unlinks it on undo; the note
// belongs to the action while it is not done.
class InsertNoteAction : public EditAction {
 public:
  InsertNoteAction() : note_(CreateEventOf<NoteEvent>()) {
    note_->position = 0;
    note_->length = 10;
  }
  // A done action leaves the note to the owner's list. Deleting it here as well would free a note
  // that is still linked.
  ~InsertNoteAction() override {
    if (!IsDone()) Event::Delete(note_, true);
  }
  bool DoRedo(LockToken& token, Sequence& owner) override {
    EventEditScope scope(token, owner);
    scope.Begin();
    scope.Insert(note_, nullptr);
    scope.Commit();
    return true;
  }
  bool DoUndo(LockToken& token, Sequence& owner) override {
    EventEditScope scope(token, owner);
    scope.Begin();
    scope.Remove(note_);
    scope.Commit();
    return true;
  }

 private:
  NoteEvent* note_;
};

class ActionTest : public ModelTest {
 protected:
  // The undo level is a global setting. Tests that set it to 0 would otherwise leave the next ones
  // without a history.
  ~ActionTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }
  // Declared before owner and so destroyed after it, because actions in the owner's history refer
  // to it.
  std::vector<std::string> log;
  Owned<Sequence> owner{new Sequence(token)};
};

TEST_F(ActionTest, RedoAndUndoTakeTheLockThemselves) {
  // Redo and Undo without a token have to get the lock on their own, so the fixture's token gives
  // it up first and takes it again at the end.
  token.Release();
  TaggedAction action(log, "x");
  EXPECT_TRUE(action.Redo(*owner));
  EXPECT_TRUE(action.Undo(*owner));
  // Both calls must have given the lock back.
  EXPECT_TRUE(ProjectLock::Global().Inspect().idle);
  EXPECT_EQ(log, (std::vector<std::string>{"redo x", "undo x"}));
  token.AcquireExclusive();
}

// The compound enters the history empty and already done, so each appended step is performed at
// once. From then on the history treats them as one step: undo runs b then a, redo runs a then b.
TEST_F(ActionTest, CompoundPerformsAsItGrowsAndUndoesLastFirst) {
  CompoundAction* compound = PerformCompoundAction(*owner, token);
  ASSERT_NE(compound, nullptr);
  EXPECT_TRUE(compound->IsDone());
  EXPECT_TRUE(log.empty());
  compound->SetName(L"Two steps");
  compound->PerformAndAppend(token, *owner, std::make_unique<TaggedAction>(log, "a"));
  compound->PerformAndAppend(token, *owner, std::make_unique<TaggedAction>(log, "b"));
  EXPECT_TRUE(compound->At(1)->IsDone());
  EXPECT_EQ(log, (std::vector<std::string>{"redo a", "redo b"}));
  log.clear();
  EXPECT_TRUE(owner->History().Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo a"}));
  EXPECT_FALSE(compound->At(0)->IsDone());
  log.clear();
  EXPECT_TRUE(owner->History().Redo());
  EXPECT_EQ(log, (std::vector<std::string>{"redo a", "redo b"}));
}

// Push redoes the compound: the note goes in, b fails, the note comes out again and c is not
// reached. Only b shows in the log, since the note's action writes nothing there.
TEST_F(ActionTest, CompoundFailingHalfwayStepsBackBeforeItReports) {
  // A compound that linked a note and then failed: the history deletes it,
  // and with it the note, which must no longer be in the owner's list.
  auto compound = std::make_unique<CompoundAction>();
  compound->PerformAndAppend(token, *owner, std::make_unique<InsertNoteAction>());
  auto tagged = std::make_unique<TaggedAction>(log, "b");
  TaggedAction* b = tagged.get();
  compound->PerformAndAppend(token, *owner, std::move(tagged));
  compound->PerformAndAppend(token, *owner, std::make_unique<TaggedAction>(log, "c"));
  // Push performs what it is given, so the steps are undone first. The compound is in no history
  // yet, which is why it is called directly.
  ASSERT_TRUE(compound->DoUndo(token, *owner));
  ASSERT_EQ(owner->GetEventCount(), 0);
  // Set only now, because an action that fails while it is being appended is dropped from the
  // compound. The pointer b must not be used after the push, which deletes the compound.
  b->failRedo = true;
  log.clear();
  EXPECT_FALSE(owner->History().Push(std::move(compound)));
  EXPECT_EQ(log, (std::vector<std::string>{"fail b"}));
  EXPECT_EQ(owner->GetEventCount(), 0);
  EXPECT_TRUE(owner->History().Empty());
}

// Undo takes back b, fails at a and redoes b, so the compound is wholly done again and the history
// still counts it as done.
TEST_F(ActionTest, CompoundUndoFailingHalfwayRedoesWhatItUndid) {
  CompoundAction* compound = PerformCompoundAction(*owner, token);
  ASSERT_NE(compound, nullptr);
  auto failing = std::make_unique<TaggedAction>(log, "x");
  failing->failRedo = true;
  EXPECT_FALSE(compound->PerformAndAppend(token, *owner, std::move(failing)));  // dropped: nothing happened
  auto tagged = std::make_unique<TaggedAction>(log, "a");
  TaggedAction* a = tagged.get();
  compound->PerformAndAppend(token, *owner, std::move(tagged));
  compound->PerformAndAppend(token, *owner, std::make_unique<TaggedAction>(log, "b"));
  // The failed action x is not among the two, so no later undo will run it.
  ASSERT_EQ(compound->Count(), 2u);
  a->failUndo = true;
  log.clear();
  EXPECT_FALSE(owner->History().Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo b", "fail a", "redo b"}));
  EXPECT_TRUE(compound->At(1)->IsDone());
  EXPECT_EQ(owner->History().FirstUndone(), nullptr);
}

TEST_F(ActionTest, CompoundWithoutUndoLevelsIsNotHandedOut) {
  SetSeqUndoLevels(0);
  CompoundAction* compound = PerformCompoundAction(*owner, token);
  EXPECT_EQ(compound, nullptr);
  // A static call that accepts a null compound: the step is performed all the same, just not kept.
  // Callers therefore need no branch for a history without levels.
  CompoundAction::PerformAndAppendTo(compound, token, *owner, std::make_unique<TaggedAction>(log, "a"));
  EXPECT_EQ(log, (std::vector<std::string>{"redo a"}));
}

// The action is destroyed right after its step. As it is done by then, it must leave the track to
// the arrangement.
TEST_F(ActionTest, AStepPerformedWithoutACompoundStaysDone) {
  // A new track stays the arrangement's although no history keeps the step.
  SetSeqUndoLevels(0);
  Owned<Arrangement> arrangement{new Arrangement(token)};
  auto* track = new Track(token);
  ASSERT_TRUE(CompoundAction::PerformAndAppendTo(nullptr, token, *arrangement,
                                                 std::make_unique<NewTrackAction>(track, nullptr)));
  EXPECT_EQ(arrangement->FirstListedTrack(), track);
}

TEST_F(ActionTest, SerialIdsComeFromOneCounter) {
  TaggedAction first(log, "1");
  TaggedAction second(log, "2");
  EXPECT_EQ(second.GetSerialId(), first.GetSerialId() + 1);
}

// The link stands for the step "draw" of the curve. Undoing it in the arrangement undoes that step
// in the curve, and redoing it redoes it, as long as the curve's history still stands at that
// step.
TEST_F(ActionTest, LinkedUndoStepsAnotherHistoryWhileItStillMatches) {
  Owned<Project> root(new Project());
  auto* curve = new Sequence(token);
  curve->AttachChild(token, *root, nullptr);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *root, nullptr);

  curve->PerformAction(token, std::make_unique<TaggedAction>(log, "draw"));
  arrangement->PerformAction(token, std::make_unique<LinkedUndoAction>(*curve));
  log.clear();
  EXPECT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo draw"}));
  EXPECT_NE(curve->History().FirstUndone(), nullptr);
  EXPECT_TRUE(arrangement->History().Redo());
  EXPECT_EQ(curve->History().FirstUndone(), nullptr);

  // The curve history moved on: the link no longer matches and does nothing.
  curve->PerformAction(token, std::make_unique<TaggedAction>(log, "more"));
  log.clear();
  EXPECT_TRUE(arrangement->History().Undo());
  EXPECT_TRUE(log.empty());
  // The undo still succeeds and the link counts as undone, so the steps before it in the
  // arrangement stay within reach.
  EXPECT_EQ(arrangement->History().FirstUndone(), arrangement->History().First());
}

// Undo and redo of a link whose object is gone must succeed without a step, or the arrangement's
// history would be stuck at it.
TEST_F(ActionTest, LinkedUndoOfDeletedObjectDoesNothing) {
  Owned<Project> root(new Project());
  auto* curve = new Sequence(token);
  curve->AttachChild(token, *root, nullptr);
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *root, nullptr);
  curve->PerformAction(token, std::make_unique<TaggedAction>(log, "draw"));
  arrangement->PerformAction(token, std::make_unique<LinkedUndoAction>(*curve));
  log.clear();
  EXPECT_TRUE(arrangement->History().Undo());  // the link reaches the curve while it lives
  EXPECT_TRUE(arrangement->History().Redo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo draw", "redo draw"}));

  curve->Delete(token);  // its history, and the step the link stands for, go with it
  log.clear();
  EXPECT_TRUE(arrangement->History().Undo());
  EXPECT_TRUE(arrangement->History().Redo());
  EXPECT_TRUE(log.empty());
}

// Scales a value from 0..max down or up to 0..range. Both ends have to be met exactly: 0 gives 0
// and 6000 of 6000 gives 255.
TEST(ScaleToRangeTest, Cases) {
  EXPECT_EQ(ScaleToRange(6000, 6000, 255), 255u);
  EXPECT_EQ(ScaleToRange(0, 6000, 255), 0u);
  // Scaling down multiplies by range + 1 and divides by max + 1: 768000 / 6001 is 127 after
  // truncation.
  EXPECT_EQ(ScaleToRange(3000, 6000, 255), 3000u * 256 / 6001);
  // Scaling up goes by the plain ratio, 10 * 1000 / 100. The formula with the added ones would
  // give 10010 / 101, which is 99.
  EXPECT_EQ(ScaleToRange(10, 100, 1000), 100u);
  EXPECT_EQ(ScaleToRange(0, 0, 10), 0u);  // a one-value range
  // With this maximum, max + 1 would wrap to 0 in 32 bits and leave a division by zero.
  EXPECT_EQ(ScaleToRange(5, 0xFFFFFFFFu, 10), 0u);
}

}  // namespace

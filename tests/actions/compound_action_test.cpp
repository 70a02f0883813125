#include "actions/compound_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/linked_undo_action.h"
#include "actions/scale_to_range.h"
#include "model/objects/model_settings.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Appends its tag to a log on each step; checks that the lock is held.
class TaggedAction : public EditAction {
 public:
  TaggedAction(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  bool DoRedo(LockToken& token, Sequence& owner) override {
    EXPECT_TRUE(token.IsHeld());
    EXPECT_TRUE(token.IsExclusive());
    log_.push_back("redo " + tag_);
    return true;
  }
  bool DoUndo(LockToken& token, Sequence& owner) override {
    log_.push_back("undo " + tag_);
    return true;
  }

 private:
  std::vector<std::string>& log_;
  std::string tag_;
};

class ActionTest : public ModelTest {
 protected:
  ~ActionTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }
  std::vector<std::string> log;
  Owned<Sequence> owner{new Sequence(token)};
};

TEST_F(ActionTest, RedoAndUndoTakeTheLockThemselves) {
  token.Release();
  TaggedAction action(log, "x");
  EXPECT_TRUE(action.Redo(*owner));
  EXPECT_TRUE(action.Undo(*owner));
  EXPECT_TRUE(ProjectLock::Global().Inspect().idle);
  EXPECT_EQ(log, (std::vector<std::string>{"redo x", "undo x"}));
  token.AcquireExclusive();
}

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

TEST_F(ActionTest, CompoundWithoutUndoLevelsIsNotHandedOut) {
  SetSeqUndoLevels(0);
  CompoundAction* compound = PerformCompoundAction(*owner, token);
  EXPECT_EQ(compound, nullptr);
  CompoundAction::PerformAndAppendTo(compound, token, *owner, std::make_unique<TaggedAction>(log, "a"));
  EXPECT_EQ(log, (std::vector<std::string>{"redo a"}));
}

TEST_F(ActionTest, SerialIdsComeFromOneCounter) {
  TaggedAction first(log, "1");
  TaggedAction second(log, "2");
  EXPECT_EQ(second.GetSerialId(), first.GetSerialId() + 1);
}

TEST_F(ActionTest, LinkedUndoStepsAnotherHistoryWhileItStillMatches) {
  Owned<TestProject> root(new TestProject());
  auto* curve = new Sequence(token);
  curve->AttachChild(token, *root, nullptr);
  auto* arrangement = new TestArrangement(token);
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
  EXPECT_EQ(arrangement->History().FirstUndone(), arrangement->History().First());
}

TEST_F(ActionTest, LinkedUndoOfDeletedObjectDoesNothing) {
  auto* curve = new Sequence(token);
  curve->PerformAction(token, std::make_unique<TaggedAction>(log, "draw"));
  LinkedUndoAction link(*curve);
  curve->Delete(token);
  EXPECT_TRUE(link.DoUndo(token, *owner));
  EXPECT_TRUE(link.DoRedo(token, *owner));
}

TEST(ScaleToRangeTest, Cases) {
  EXPECT_EQ(ScaleToRange(6000, 6000, 255), 255u);
  EXPECT_EQ(ScaleToRange(0, 6000, 255), 0u);
  EXPECT_EQ(ScaleToRange(3000, 6000, 255), 3000u * 256 / 6001);
  EXPECT_EQ(ScaleToRange(10, 100, 1000), 100u);
  EXPECT_EQ(ScaleToRange(0, 0, 10), 0u);  // a one-value range
  EXPECT_EQ(ScaleToRange(5, 0xFFFFFFFFu, 10), 0u);
}

}  // namespace

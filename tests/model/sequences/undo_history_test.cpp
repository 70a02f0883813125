/*
 * Checks the undo stack of a Sequence: which steps it keeps, in which order it runs and destroys
 * them, and what it reports when a step fails. The tests push LoggedItem objects, which write
 * "redo", "undo" and "delete" lines to one shared log, so the log shows the order of the calls
 * while Names() shows which steps are left. The undo limit is set through a global function, so
 * the fixture puts the default back after each test.
 */
#include "model/sequences/undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress_task.h"
#include "model/objects/model_settings.h"
#include "model/sequences/sequence.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Records what happens to it in a shared log; redo and undo can be told
// to fail.
class LoggedItem : public UndoItem {
 public:
  LoggedItem(std::vector<std::string>& log, std::string tag, bool redoWorks = true)
      : log_(log), tag_(std::move(tag)), redoWorks_(redoWorks) {
    SetName(std::wstring(tag_.begin(), tag_.end()));
  }
  ~LoggedItem() override { log_.push_back("delete " + tag_); }
  bool Redo(Sequence& owner) override {
    log_.push_back("redo " + tag_);
    return redoWorks_;
  }
  bool Undo(Sequence& owner) override {
    log_.push_back("undo " + tag_);
    // The text is copied while the undo is running, because the sequence has no current progress
    // any more once the history's Undo() has returned.
    if (owner.currentProgress != nullptr) progressText = owner.currentProgress->Text();
    return undoWorks;
  }
  bool undoWorks = true;
  std::wstring progressText;

 private:
  std::vector<std::string>& log_;
  std::string tag_;
  bool redoWorks_;
};

class UndoHistoryTest : public ModelTest {
 protected:
  ~UndoHistoryTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }
  // The returned pointer is only borrowed. The history owns the item and may delete it, at once
  // when the limit is zero or later when the step is dropped.
  LoggedItem* Push(const std::string& tag, bool redoWorks = true) {
    auto item = std::make_unique<LoggedItem>(log, tag, redoWorks);
    LoggedItem* raw = item.get();
    history().Push(std::move(item));
    return raw;
  }
  UndoHistory& history() { return sequence->History(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (UndoItem* i = history().First(); i; i = history().Next(i))
      names.emplace_back(i->GetName().begin(), i->GetName().end());
    return names;
  }

  // Must stay above the sequence: members are destroyed in reverse order, so the log still exists
  // when items held by the sequence's history write their "delete" lines.
  std::vector<std::string> log;
  Owned<Sequence> sequence{new Sequence(token)};
};

TEST_F(UndoHistoryTest, LimitOfThreeDropsOldest) {
  SetSeqUndoLevels(3);
  Push("a");
  Push("b");
  Push("c");
  log.clear();
  Push("d");
  // Room is made before the new step runs: with a, b and c kept at a limit of 3, "a" is deleted
  // first and only then is "d" redone.
  EXPECT_EQ(log, (std::vector<std::string>{"delete a", "redo d"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(UndoHistoryTest, PushAfterUndosDropsTheUndone) {
  SetSeqUndoLevels(3);
  Push("a");
  Push("b");
  LoggedItem* c = Push("c");
  EXPECT_TRUE(c->IsDone());
  EXPECT_TRUE(history().Undo());
  EXPECT_TRUE(history().Undo());
  EXPECT_FALSE(c->IsDone());
  log.clear();
  Push("d");
  // The undone steps go newest first, and before the new one runs. That leaves "a" plus "d", two
  // steps under a limit of 3, so "a" is not dropped.
  EXPECT_EQ(log, (std::vector<std::string>{"delete c", "delete b", "redo d"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(history().FirstUndone(), nullptr);
}

TEST_F(UndoHistoryTest, PushWhenEverythingUndoneClears) {
  Push("a");
  EXPECT_TRUE(history().Undo());
  // Attached after the undo, so that the count covers the push alone.
  SignalProbe changed(history().Changed);
  Push("b");
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(changed.count, 2);  // the clear and the push
}

TEST_F(UndoHistoryTest, LimitOfOneKeepsOnlyTheLast) {
  SetSeqUndoLevels(1);
  Push("a");
  Push("b");
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
}

TEST_F(UndoHistoryTest, LimitOfZeroPerformsAndForgets) {
  SetSeqUndoLevels(0);
  Push("a");
  // The step is still performed when nothing may be kept: Push() runs it and then destroys it,
  // which leaves nothing to undo.
  EXPECT_EQ(log, (std::vector<std::string>{"redo a", "delete a"}));
  EXPECT_TRUE(history().Empty());
  EXPECT_FALSE(history().Undo());
}

TEST_F(UndoHistoryTest, FailedRedoIsNotKept) {
  Push("a");
  log.clear();
  const auto counter = history().ChangeCounter();
  EXPECT_FALSE(history().Push(std::make_unique<LoggedItem>(log, "broken", false)));
  EXPECT_EQ(log, (std::vector<std::string>{"redo broken", "delete broken"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
  // The counter moves although no step was added, so a changed counter does not prove that the
  // list of steps grew.
  EXPECT_NE(history().ChangeCounter(), counter);
  log.clear();
  EXPECT_TRUE(history().Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"undo a"}));  // never the broken one
}

TEST_F(UndoHistoryTest, UndoRedoWalkAndRedoAfterNewPush) {
  LoggedItem* a = Push("a");
  LoggedItem* b = Push("b");
  // The stamp is the serial id of the last step that is done: b here, a after one undo, and 0 for
  // an empty history.
  EXPECT_EQ(history().CurrentStamp(), b->GetSerialId());
  EXPECT_TRUE(history().Undo());
  EXPECT_EQ(b->progressText, L"b  -  Undoing...");
  EXPECT_EQ(sequence->currentProgress, nullptr);
  EXPECT_EQ(history().FirstUndone(), b);
  EXPECT_EQ(history().CurrentStamp(), a->GetSerialId());
  EXPECT_TRUE(history().Redo());
  EXPECT_EQ(history().FirstUndone(), nullptr);
  EXPECT_FALSE(history().Redo());  // nothing undone
  EXPECT_TRUE(history().Undo());
  Push("c");
  EXPECT_FALSE(history().Redo());  // the new push dropped b
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(UndoHistoryTest, FailedUndoKeepsPosition) {
  LoggedItem* a = Push("a");
  a->undoWorks = false;
  SignalProbe changed(history().Changed);
  const auto counter = history().ChangeCounter();
  // Unlike a failed push, a failed undo leaves the counter alone; the step still counts as done
  // and can be tried again.
  EXPECT_FALSE(history().Undo());
  EXPECT_EQ(history().FirstUndone(), nullptr);
  EXPECT_TRUE(a->IsDone());
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(history().ChangeCounter(), counter);
}

TEST_F(UndoHistoryTest, EmptyHistoryDoesNothing) {
  SignalProbe changed(history().Changed);
  EXPECT_FALSE(history().Undo());
  EXPECT_FALSE(history().Redo());
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(history().CurrentStamp(), 0);
  history().Clear();
  EXPECT_EQ(changed.count, 1);  // emitted also when empty
  EXPECT_EQ(history().ChangeCounter(), 1u);      // but not bumped
}

TEST_F(UndoHistoryTest, TrimToLowerLimit) {
  Push("a");
  Push("b");
  Push("c");
  history().TrimTo(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
  Push("d");
  history().Undo();
  history().Undo();  // everything undone: trimming clears all
  history().TrimTo(1);
  EXPECT_TRUE(history().Empty());
  EXPECT_EQ(history().FirstUndone(), nullptr);
}

TEST_F(UndoHistoryTest, SerialIdsIncrease) {
  // Peeking must not use up the id, since the first item is expected to get exactly this number.
  const std::int32_t next = PeekNextSerialId();
  LoggedItem* a = Push("a");
  LoggedItem* b = Push("b");
  EXPECT_EQ(a->GetSerialId(), next);
  EXPECT_EQ(b->GetSerialId(), next + 1);
  EXPECT_NE(a->GetSerialId(), 0);
}

}  // namespace

// A lower number of undo levels trims every history of the open projects
// at once; a higher one removes nothing.
#include "dialogs/app/undo_levels_change.h"

#include <gtest/gtest.h>

#include "model/objects/model_settings.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"

namespace undo_levels_change_test {

// Fills the undo histories of two open projects with items that do nothing, then changes the
// global number of levels and counts what is left. The items' Redo and Undo merely report success,
// since only their number matters.
class CountedItem : public UndoItem {
 public:
  bool Redo(Sequence&) override { return true; }
  bool Undo(Sequence&) override { return true; }
};

class UndoLevelsChangeTest : public ::testing::Test {
 protected:
  UndoLevelsChangeTest() {
    // Raised before the pushes so that the longer histories of 18 steps fit without being trimmed.
    SetSeqUndoLevels(30);
    // Held exclusively while the model is built and released at the end of the constructor, before
    // the test body runs.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (int p = 0; p < 2; ++p) {
      auto* project = new Project();
      for (int s = 0; s < 2; ++s) {
        auto* sequence = new Sequence(token);
        EXPECT_TRUE(sequence->AttachChild(token, *project, nullptr));
        // The first sequence of each project gets 8 steps and the second 18.
        for (int i = 0; i < 8 + s * 10; ++i) sequence->History().Push(std::make_unique<CountedItem>());
        sequences_.push_back(sequence);
      }
      projects_.Add(token, project);
    }
  }
  // The number of levels is global, so it is put back for the tests that follow.
  ~UndoLevelsChangeTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }

  std::vector<std::int32_t> Counts() const {
    std::vector<std::int32_t> counts;
    for (Sequence* sequence : sequences_) counts.push_back(sequence->History().Count());
    return counts;
  }

  OpenProjectList projects_;
  std::vector<Sequence*> sequences_;
};

TEST_F(UndoLevelsChangeTest, LoweringTrimsEveryHistoryAndRaisingKeepsThem) {
  ASSERT_EQ(Counts(), (std::vector<std::int32_t>{8, 18, 8, 18}));
  // Index 1 is a history of 18 steps, which the limit of 5 must shorten, so its counter has to
  // change.
  const std::uint32_t before = sequences_[1]->History().ChangeCounter();
  ChangeSeqUndoLevels(projects_, 5);
  EXPECT_EQ(SeqUndoLevels(), 5);
  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{5, 5, 5, 5}));
  EXPECT_NE(sequences_[1]->History().ChangeCounter(), before);
  EXPECT_EQ(sequences_[1]->History().ChangeCounter() & 1u, 1u);
  ChangeSeqUndoLevels(projects_, 30);
  EXPECT_EQ(SeqUndoLevels(), 30);
  EXPECT_EQ(Counts(), (std::vector<std::int32_t>{5, 5, 5, 5}));
}

}  // namespace undo_levels_change_test

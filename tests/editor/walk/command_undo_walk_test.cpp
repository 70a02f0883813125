// The undo walk over the track commands: every command undone and redone
// gives back the whole project. A few seeds here; tools/undo-walk runs more
// (TARVIK_UNDO_WALK_SEEDS, TARVIK_UNDO_WALK_STEPS as in the actions lane).
#include <gtest/gtest.h>

#include <string>

#include "model/objects/model_settings.h"
#include "tests/actions/walk/undo_walk.h"
#include "tests/editor/walk/command_step_makers.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {
namespace {

class CommandUndoWalkTest : public ModelTest {
 protected:
  CommandUndoWalkTest() { SetSeqUndoLevels(100000); }
  ~CommandUndoWalkTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }

  SampleBlockCache cache;
  TempFolder folder;
};

TEST_F(CommandUndoWalkTest, EveryCommandUndoneAndRedoneGivesBackTheWholeProject) {
  const int steps = std::stoi(WalkSetting("TARVIK_UNDO_WALK_STEPS", "40"));
  for (std::uint32_t seed : ParseWalkSeeds(WalkSetting("TARVIK_UNDO_WALK_SEEDS", "1-3"))) {
    WalkOptions options;
    options.steps = steps;
    options.makers = &TrackCommandStepMakers();
    const WalkReport report = WalkFreshProject(token, cache, seed, folder.Path(L"walk.tvk"), options);
    EXPECT_EQ(report.failure, "") << "seed " << seed << ", " << steps << " steps: " << report.failure;
  }
}

}  // namespace
}  // namespace tarvik_test

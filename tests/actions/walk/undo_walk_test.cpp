// The undo walk over the edit actions: a few seeds briefly here; more seeds
// and longer walks through tools/undo-walk, which sets the seeds and the
// step count through TARVIK_UNDO_WALK_SEEDS ("N" for 1..N, "A-B", or a
// comma list) and TARVIK_UNDO_WALK_STEPS; TARVIK_UNDO_WALK_LEAVE_OUT names
// more classes (a comma list) to leave out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/objects/model_settings.h"
#include "tests/actions/walk/undo_walk.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {
namespace {

// Classes the walk leaves out, each with the reason.
const std::set<std::string> kLeftOut = {
    // A template's device objects are merged into the project before its
    // undoable step and stay after undo; the new track from a template
    // takes the focus outside that step, so undo leaves it moved.
    "NewTrackFromTemplate", "InsertEffectChainFromTemplate", "ReplaceEffectChainFromTemplate",
};

class UndoWalkTest : public ModelTest {
 protected:
  UndoWalkTest() { SetSeqUndoLevels(100000); }
  ~UndoWalkTest() override { SetSeqUndoLevels(kDefaultSeqUndoLevels); }

  // One seed's walk on a fresh project.
  WalkReport Walk(std::uint32_t seed, int steps) {
    WalkOptions options;
    options.steps = steps;
    options.leftOut = kLeftOut;
    // More classes to leave out, for hunting several faults at once.
    std::istringstream extra(WalkSetting("TARVIK_UNDO_WALK_LEAVE_OUT", ""));
    for (std::string name; std::getline(extra, name, ',');) options.leftOut.insert(name);
    return WalkFreshProject(token, cache, seed, folder.Path(L"walk.tvk"), options);
  }

  SampleBlockCache cache;
  TempFolder folder;
};

TEST_F(UndoWalkTest, EveryUndoAndRedoGivesBackTheWholeProject) {
  const std::vector<std::uint32_t> seeds = ParseWalkSeeds(WalkSetting("TARVIK_UNDO_WALK_SEEDS", "1-2"));
  const int steps = std::stoi(WalkSetting("TARVIK_UNDO_WALK_STEPS", "40"));
  std::map<std::string, int> done;
  for (std::uint32_t seed : seeds) {
    const WalkReport report = Walk(seed, steps);
    for (const auto& [name, count] : report.done) done[name] += count;
    EXPECT_EQ(report.failure, "") << "seed " << seed << ", " << steps << " steps: " << report.failure
                                  << "\nrerun: tools/undo-walk " << seed << "-" << seed << " " << steps;
  }
  std::string never;
  for (const StepMaker& m : AllStepMakers())
    if (done.count(m.name) == 0 && kLeftOut.count(m.name) == 0) never += " " + m.name;
  if (!never.empty()) std::cout << "classes without a performed step:" << never << "\n";
}

}  // namespace
}  // namespace tarvik_test

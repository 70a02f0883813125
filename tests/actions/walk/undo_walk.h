#pragma once
// A seeded random walk over the edit actions: each step builds an action
// with a random step maker and performs it; the walk then undoes it and
// compares the whole project with the snapshot from before, redoes it and
// compares with the snapshot from after. Now and then it undoes or redoes
// several steps in a row, and at the end it undoes everything back to the
// start. Every state must also keep the walk's invariants. The first
// mismatch ends the walk and is reported with the step and the class.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/actions/walk/step_makers.h"
#include "tests/actions/walk/walk_context.h"

namespace tarvik_test {

struct WalkOptions {
  int steps = 100;
  std::set<std::string> leftOut;  // maker names the walk does not use
  const StepMakers* makers = nullptr;  // the makers to walk with; none: AllStepMakers()
};

struct WalkReport {
  std::string failure;              // empty when the walk passed
  std::map<std::string, int> done;  // performed steps by maker
  int undos = 0;
  int redos = 0;
};

// Walks on the project of `walk` (built already); scratchPath is where the
// snapshots write the project file.
WalkReport RunUndoWalk(WalkContext& walk, const std::wstring& scratchPath, const WalkOptions& options);

// One seed's walk on a fresh project (BuildWalkProject's, in a project of
// its own that is deleted afterwards).
WalkReport WalkFreshProject(LockToken& token, SampleBlockCache& cache, std::uint32_t seed,
                            const std::wstring& scratchPath, const WalkOptions& options);

// The seeds of a setting: "N" for 1..N, "A-B", or a comma list.
std::vector<std::uint32_t> ParseWalkSeeds(const std::string& text);
// An environment setting of the walk, or the fallback when it is unset.
std::string WalkSetting(const char* name, const char* fallback);

}  // namespace tarvik_test

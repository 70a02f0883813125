// Random selections as undo steps of their own, so that the selection the
// next actions work on is part of what the history restores.
#include <utility>
#include <vector>

#include "tests/actions/select_events_step.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// Selects a random share of an owner's events (often of one kind or one
// span, so that the selection-based actions meet varied selections).
std::optional<WalkStep> SelectSome(WalkContext& walk, Sequence& owner) {
  const std::int64_t share = walk.Between(1, 4);
  const int kind = walk.OneIn(2) ? -1 : owner.FirstEvent() != nullptr ? walk.AnyEvent(owner, [](const Event&) {
    return true;
  })->kind : -1;
  const std::int64_t from = walk.OneIn(3) ? walk.AnyPosition(owner) : 0;
  std::vector<std::pair<Event*, bool>> picks;
  for (Event* e = owner.FirstEvent(); e != nullptr; e = owner.NextEvent(e)) {
    const bool fits = (kind < 0 || e->kind == kind) && e->position >= from;
    picks.push_back({e, fits && walk.Pick(share) == 0});
  }
  if (picks.empty()) return std::nullopt;
  return On(owner, std::make_unique<SelectEventsStep>(std::move(picks)));
}

}  // namespace

void AddSelectionStepMakers(StepMakers& makers) {
  makers.push_back({"select events", [](WalkContext& walk) { return SelectSome(walk, walk.AnyEventOwner()); }, 25});
  makers.push_back({"select sound events", [](WalkContext& walk) -> std::optional<WalkStep> {
    std::vector<std::pair<Event*, bool>> picks;
    for (Event* e = walk.arrangement.FirstEvent(); e != nullptr; e = walk.arrangement.NextEvent(e))
      picks.push_back({e, e->IsSound() && !walk.OneIn(3)});
    if (picks.empty()) return std::nullopt;
    return On(walk.arrangement, std::make_unique<SelectEventsStep>(std::move(picks)));
  }, 6});
}

}  // namespace tarvik_test

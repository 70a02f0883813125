#pragma once
// The undo walk's step makers: one small function per action class that
// picks random but valid targets in the current project and builds the
// action, with the object whose history takes it. A maker may return
// nothing when the project offers no target; it never changes the project
// itself (selections change through the walk's own selection step).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/edit_action.h"
#include "tests/actions/walk/walk_context.h"

namespace tarvik_test {

struct WalkStep {
  Sequence* owner;
  std::unique_ptr<EditAction> action;
  // The pen-like actions are performed empty and then draw, erase or
  // recompute while they are the history's last step.
  std::function<void()> afterPerform;
  // Operations that build and push their own step (template merges, a
  // dialog's session) come without an action: the walk runs this and takes
  // the owner's last done step.
  std::function<void()> perform;
};

struct StepMaker {
  std::string name;  // the action class
  std::function<std::optional<WalkStep>(WalkContext&)> make;
  int weight = 1;  // how often the walk picks it, against 1 for most
};

using StepMakers = std::vector<StepMaker>;

// Every maker, each area's in turn.
const StepMakers& AllStepMakers();

// The areas, one source file each.
void AddSelectionStepMakers(StepMakers& makers);
void AddEventStepMakers(StepMakers& makers);
void AddSegmentStepMakers(StepMakers& makers);
void AddTimingStepMakers(StepMakers& makers);
void AddNoteStepMakers(StepMakers& makers);
void AddCurveStepMakers(StepMakers& makers);
void AddPropertyStepMakers(StepMakers& makers);
void AddSourceEventStepMakers(StepMakers& makers);
void AddTrackStepMakers(StepMakers& makers);
void AddSampleStepMakers(StepMakers& makers);

// A step on an owner, or nothing when no action was made.
inline std::optional<WalkStep> On(Sequence& owner, std::unique_ptr<EditAction> action) {
  if (action == nullptr) return std::nullopt;
  return WalkStep{&owner, std::move(action), {}, {}};
}

// A pen-like step: the action is performed, then `then` works on it.
template <class Action, class Then>
std::optional<WalkStep> Live(Sequence& owner, std::unique_ptr<Action> action, Then then) {
  Action* raw = action.get();
  return WalkStep{&owner, std::move(action), [raw, then] { then(*raw); }, {}};
}

// A step that an operation pushes itself.
inline std::optional<WalkStep> PushedBy(Sequence& owner, std::function<void()> perform) {
  return WalkStep{&owner, nullptr, {}, std::move(perform)};
}

}  // namespace tarvik_test

// Steps of the timing actions: quantizing, setting lengths, the adjust
// timing dialog's action, and reverting or committing adjustments.
#include "actions/timing/adjust_timing_action.h"
#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "actions/timing/timing_adjustments_actions.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// Pick(7) gives 0 to 6, which fits in the low three bits, so the flag 0x20 never overlaps it: 6
// with the flag becomes 0x26.
int AnyGridCode(WalkContext& walk) { return static_cast<int>(walk.Pick(7)) | (walk.OneIn(4) ? 0x20 : 0); }

}  // namespace

void AddTimingStepMakers(StepMakers& makers) {
  makers.push_back({"QuantizeEventStartAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    return On(owner, std::make_unique<QuantizeEventStartAction>(walk.token, owner, AnyGridCode(walk)));
  }});
  makers.push_back({"SetEventLengthAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    return On(owner, std::make_unique<SetEventLengthAction>(walk.token, owner, AnyGridCode(walk)));
  }});
  // The settings are drawn one statement at a time, which fixes the order in which they use up the
  // walk's random numbers.
  makers.push_back({"AdjustTimingAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    AdjustTimingSettings s;
    s.grid = AnyGridCode(walk);
    s.quantizeMode = static_cast<std::int32_t>(walk.Pick(5));
    s.startStrength = static_cast<std::int32_t>(walk.Pick(101));
    s.endStrength = static_cast<std::int32_t>(walk.Pick(101));
    // The two ranges do not meet, 0 to 49 here and 50 to 100 for the high limit, so low is below
    // high in every draw.
    s.sensitivityLow = static_cast<std::int32_t>(walk.Pick(50));
    s.sensitivityHigh = static_cast<std::int32_t>(walk.Between(50, 100));
    s.startRandom = static_cast<std::int32_t>(walk.Pick(30));
    s.endRandom = static_cast<std::int32_t>(walk.Pick(30));
    // Pick(201) gives 0 to 200, so the swing runs from -100 to 100 with zero in the middle.
    s.swing = static_cast<std::int32_t>(walk.Pick(201) - 100);
    s.fromUnadjusted = walk.OneIn(2);
    // The seed comes from the walk's own generator, so the random shifts of the action follow from
    // the walk's random sequence as well.
    s.seed = walk.random();
    return On(owner, std::make_unique<AdjustTimingAction>(walk.token, TimingNesting{}, owner, s));
  }});
  makers.push_back({"RevertTimingAdjustmentsAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    return On(owner, std::make_unique<RevertTimingAdjustmentsAction>(walk.token, owner));
  }});
  makers.push_back({"CommitTimingAdjustmentsAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    return On(owner, std::make_unique<CommitTimingAdjustmentsAction>(walk.token, owner));
  }});
}

}  // namespace tarvik_test

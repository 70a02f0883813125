// Steps of the time-range actions: deleting, cutting, cropping, opening,
// stretching a range, and pasting or inserting copied events.
#include "actions/segments/crop_segment_action.h"
#include "actions/segments/delete_segment_action.h"
#include "actions/segments/insert_blank_action.h"
#include "actions/segments/insert_events_action.h"
#include "actions/segments/paste_events_action.h"
#include "actions/segments/stretch_segment_action.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// A range of an owner: start and length.
using RangeAction = std::unique_ptr<EditAction> (*)(LockToken&, Sequence&, std::int64_t, std::int64_t);

template <class Action>
std::unique_ptr<EditAction> Make(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length) {
  return std::make_unique<Action>(token, owner, start, length);
}

StepMaker OnRange(const char* name, RangeAction make) {
  return {name, [make](WalkContext& walk) {
            Sequence& owner = walk.AnyEventOwner();
            const std::int64_t start = walk.AnyPosition(owner) + (walk.OneIn(4) ? walk.Pick(200) : 0);
            const std::int64_t length = walk.Between(1, 16) * 1024 + (walk.OneIn(4) ? walk.Pick(100) : 0);
            return On(owner, make(walk.token, owner, start, length));
          }};
}

// Copies the owner's selection to the clipboard (no change to the project)
// and pastes it at a random place.
template <class Action>
StepMaker PasteInto(const char* name) {
  return {name, [](WalkContext& walk) -> std::optional<WalkStep> {
            Sequence& owner = walk.AnyEventOwner();
            walk.clipboard.CopySelectedEvents(walk.token, owner, static_cast<std::int32_t>(walk.Pick(3)));
            if (walk.clipboard.IsEmpty()) return std::nullopt;
            const std::int64_t at = walk.AnyPosition(owner) - (walk.OneIn(5) ? 8192 : 0);
            auto action = std::make_unique<Action>(walk.token, walk.clipboard, owner, at,
                                                   static_cast<std::int32_t>(walk.Pick(5) - 1));
            // The copies count as uses of their sources: emptied, the
            // clipboard leaves the project as it was.
            walk.clipboard.Clear(walk.token);
            return On(owner, std::move(action));
          }};
}

}  // namespace

void AddSegmentStepMakers(StepMakers& makers) {
  makers.push_back(OnRange("DeleteSegmentAction", Make<DeleteSegmentAction>));
  makers.push_back(OnRange("CutSegmentAction", Make<CutSegmentAction>));
  makers.push_back(OnRange("CropSegmentAction", Make<CropSegmentAction>));
  makers.push_back(OnRange("InsertBlankAction", Make<InsertBlankAction>));
  makers.push_back({"StretchSegmentAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    const std::int64_t start = walk.AnyPosition(owner);
    const std::int64_t length = walk.Between(1, 16) * 1024;
    const std::int64_t stretched = walk.OneIn(6) ? 0 : length * walk.Between(1, 6) / 3;
    return On(owner, std::make_unique<StretchSegmentAction>(walk.token, owner, start, length, stretched));
  }});
  makers.push_back(PasteInto<PasteEventsAction>("PasteEventsAction"));
  makers.push_back(PasteInto<InsertEventsAction>("InsertEventsAction"));
}

}  // namespace tarvik_test

// Steps of the actions on Seq and Sound events and their sources: sizing,
// splitting, merging, cloning, cropping, slicing, stripping silence,
// bringing in objects from a template and making the event under a pen;
// compounds of arrangement steps, and links to steps of other histories.
#include "actions/clones/clone_action.h"
#include "actions/clones/crop_action.h"
#include "actions/compound_action.h"
#include "actions/events/new_track_source_event.h"
#include "actions/events/template_action.h"
#include "actions/linked_undo_action.h"
#include "actions/merge/merge_events_action.h"
#include "actions/sizing/size_source_event_actions.h"
#include "actions/sizing/split_events_action.h"
#include "actions/slicing/beat_slice_action.h"
#include "actions/slicing/strip_silence_action.h"
#include "model/timeline/grid.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// The cast is unchecked, so kind must be one whose events are SourceEvents; the callers pass Seq
// and Sound. A null from AnyEvent stays null through the cast, and both callers test for it.
SourceEvent* AnySource(WalkContext& walk, EventKind kind) {
  return static_cast<SourceEvent*>(walk.AnyEvent(walk.arrangement, [kind](const Event& e) { return e.Kind() == kind; }));
}

// For actions whose constructor takes just the token and the arrangement. Nothing is drawn here,
// so the steps differ only by the state the arrangement is in when the maker runs.
template <class Action>
StepMaker OnArrangement(const char* name) {
  return {name, [](WalkContext& walk) {
            return On(walk.arrangement, std::make_unique<Action>(walk.token, walk.arrangement));
          }};
}

// Up to three steps of other makers on the arrangement, performed one after
// the other into the compound.
void FillCompound(WalkContext& walk, CompoundAction& compound) {
  const StepMakers& all = AllStepMakers();
  // A skipped draw still uses up one of the tries, so the compound can end with fewer steps than
  // drawn, or with none.
  for (std::int64_t n = walk.Between(1, 3); n > 0; --n) {
    const StepMaker& maker = all[std::size_t(walk.Pick(std::int64_t(all.size())))];
    // Compounds are kept from nesting, and names in leftOut stay out here too, since this draw
    // goes straight to the full list and takes no notice of weights.
    if (maker.name == "CompoundAction" || walk.leftOut.count(maker.name) != 0) continue;
    // Made only after the earlier steps were performed, so its targets come from the arrangement
    // as they left it.
    std::optional<WalkStep> step = maker.make(walk);
    if (!step || step->owner != &walk.arrangement || step->afterPerform) continue;
    compound.PerformAndAppend(walk.token, walk.arrangement, std::move(step->action));
  }
}

// A step of another maker on a sequence other than the arrangement, pushed
// into that sequence's history, and a link to it for the arrangement's
// history (as the pen does for a curve).
std::optional<WalkStep> LinkToOwnStep(WalkContext& walk) {
  const StepMakers& all = AllStepMakers();
  const StepMaker& maker = all[std::size_t(walk.Pick(std::int64_t(all.size())))];
  // Drawing this maker itself would recurse. A compound is made on the arrangement, which the
  // owner test below turns down anyway.
  if (maker.name == "LinkedUndoAction" || maker.name == "CompoundAction" || walk.leftOut.count(maker.name) != 0)
    return std::nullopt;
  std::optional<WalkStep> step = maker.make(walk);
  // The arrangement is also passed around as a Sequence, so the object type is tested as well as
  // the address.
  if (!step || step->owner == &walk.arrangement || step->owner->GetType() != ObjectType::Sequence) return std::nullopt;
  Sequence& object = *step->owner;
  // Taken before the move and used only to compare addresses: PerformAction may have discarded the
  // action by then, so raw must not be dereferenced.
  const EditAction* raw = step->action.get();
  object.PerformAction(walk.token, std::move(step->action));
  // Not kept: nothing of it happened, and there is nothing to link to.
  if (object.History().LastDone() != raw) return std::nullopt;
  // Runs while the step is still the last of the object's history, as a pen-like step needs, and
  // before the link is built.
  if (step->afterPerform) step->afterPerform();
  return On(walk.arrangement, std::make_unique<LinkedUndoAction>(object));
}

}  // namespace

// The lambdas are only stored here. The last two reach AllStepMakers() when they run, so they must
// not be called while that list is still being built, or its static initializer would be entered
// again.
void AddSourceEventStepMakers(StepMakers& makers) {
  makers.push_back({"SizeSequenceEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    SourceEvent* e = AnySource(walk, EventKind::Seq);
    if (e == nullptr) return std::nullopt;
    const std::int64_t shift = (walk.Pick(9) - 4) * 1024;
    const bool left = walk.OneIn(2);
    // For a left edge, position and source offset move by the shift and the length gives way, so
    // the end stays: position 4096, length 8192, offset 0 and shift 1024 become 5120, 7168 and
    // 1024, still ending at 12288. For a right edge only the length changes. The lower limits
    // catch short events: length 1024 with a left shift of 2048 gives 1, not -1024.
    return On(walk.arrangement, std::make_unique<SizeSequenceEventAction>(
                                    e, left ? e->position + shift : e->position,
                                    std::max<std::int64_t>(1, e->length - (left ? shift : -shift)),
                                    std::max<std::int64_t>(0, e->sourceOffset + (left ? shift : 0)),
                                    walk.OneIn(4) ? 0.5 * double(walk.Between(1, 4)) : e->stretch));
  }});
  makers.push_back({"SizeSoundEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    auto* e = static_cast<SoundEvent*>(AnySource(walk, EventKind::Sound));
    if (e == nullptr) return std::nullopt;
    const std::int64_t shift = (walk.Pick(9) - 4) * 512;
    const bool left = walk.OneIn(2);
    // Unlike the sequence case, the offset does not follow the shift: a left edge adds 0 to 499 to
    // it, drawn separately.
    return On(walk.arrangement, std::make_unique<SizeSoundEventAction>(
                                    e, left ? e->position + shift : e->position,
                                    std::max<std::int64_t>(1, e->length - (left ? shift : -shift)),
                                    std::max<std::int64_t>(0, e->sourceOffset + (left ? walk.Pick(500) : 0))));
  }});
  makers.push_back({"SplitEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Event* e = walk.AnyEvent(walk.arrangement, [](const Event& x) { return x.IsSource(); });
    if (e == nullptr) return std::nullopt;
    // From the event's start to one before its end: position 2048 and length 1024 give 2048 to
    // 3071. The max keeps Pick from getting 0 for an event without length.
    const std::int64_t x = e->position + walk.Pick(std::max<std::int64_t>(1, e->length));
    return On(walk.arrangement, std::make_unique<SplitEventAction>(walk.token, walk.arrangement, e, x));
  }});
  makers.push_back({"SplitEventsAction", [](WalkContext& walk) {
    return On(walk.arrangement,
              std::make_unique<SplitEventsAction>(walk.token, walk.arrangement, walk.AnyPosition(walk.arrangement)));
  }});
  makers.push_back(OnArrangement<MergeEventsAction>("MergeEventsAction"));
  makers.push_back(OnArrangement<CropAction>("CropAction"));
  makers.push_back({"CloneAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    // On turns a null action into no step, so the factory's result can be handed on untested.
    if (walk.OneIn(2)) return On(walk.arrangement, CloneAction::FromSelection(walk.token, walk.arrangement, walk.OneIn(2)));
    std::vector<Event*> some = WalkContext::EventsOf(walk.arrangement, [&](const Event& e) {
      return e.IsSource() && walk.OneIn(3);
    });
    if (some.empty()) return std::nullopt;
    return On(walk.arrangement, CloneAction::FromList(walk.token, walk.arrangement, some, walk.OneIn(2)));
  }});
  makers.push_back({"StripSilenceInEventsAction", [](WalkContext& walk) {
    // The | binds tighter than ?:, so the alternative to kBar is kStraight combined with 0 to 4.
    const int grid = walk.OneIn(2) ? grid_code::kBar : grid_code::kStraight | static_cast<int>(walk.Pick(5));
    return On(walk.arrangement, std::make_unique<StripSilenceInEventsAction>(walk.token, walk.arrangement, grid));
  }});
  makers.push_back({"BeatSliceAction", [](WalkContext& walk) {
    return On(walk.arrangement, std::make_unique<BeatSliceAction>(walk.token, walk.arrangement,
                                                                  0.25 * double(walk.Between(1, 8)),
                                                                  static_cast<std::int32_t>(walk.Pick(20))));
  }});
  makers.push_back({"TemplateAction", [](WalkContext& walk) {
    auto action = std::make_unique<TemplateAction>();
    for (std::int64_t n = walk.Between(1, 2); n > 0; --n) {
      auto* sequence = new Sequence(walk.token);
      sequence->SetName(walk.token, L"From template " + std::to_wstring(walk.Pick(100)));
      action->Add(sequence);
    }
    return On(walk.arrangement, std::move(action));
  }});
  makers.push_back({"NewTrackSourceEvent", [](WalkContext& walk) -> std::optional<WalkStep> {
    Track* track = walk.AnyTrack();
    if (track == nullptr) return std::nullopt;
    const SequenceKind kinds[] = {SequenceKind::Notes, SequenceKind::Curve, SequenceKind::Sound};
    const SequenceKind kind = kinds[walk.Pick(3)];
    const std::int64_t position = walk.AnyPosition(walk.arrangement);
    // Start and end lie up to 16384 either side of position: 4096 with draws of 3 and 1 gives
    // -2048, raised to 0, and 6144. Two zero draws leave both at position.
    const std::int64_t start = std::max<std::int64_t>(0, position - walk.Pick(9) * 2048);
    const std::int64_t end = position + walk.Pick(9) * 2048;
    const bool existingOnly = walk.OneIn(5);
    // The choices are drawn now and captured by value, but walk is held by reference, so it must
    // outlive the step.
    return Live(walk.arrangement, std::make_unique<CompoundAction>(),
                [&walk, track, kind, position, start, end, existingOnly](CompoundAction& compound) {
                  NewTrackSourceEvent(walk.token, &compound, start, end, position, existingOnly, kind, *track);
                });
  }});
  makers.push_back({"LinkedUndoAction", LinkToOwnStep, 3});
  makers.push_back({"CompoundAction", [](WalkContext& walk) {
    return Live(walk.arrangement, std::make_unique<CompoundAction>(),
                [&walk](CompoundAction& compound) { FillCompound(walk, compound); });
  }, 2});
}

}  // namespace tarvik_test

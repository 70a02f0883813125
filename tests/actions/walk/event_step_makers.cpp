// Steps of the event actions: adding, deleting, sizing, bundling, muting,
// moving, copying, scaling and crossfading events.
#include "actions/events/bundle_events_action.h"
#include "actions/events/copy_events_action.h"
#include "actions/events/crossfade_events_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/mute_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/events/scale_events_action.h"
#include "actions/events/size_event_action.h"
#include "tests/actions/walk/fresh_events.h"
#include "tests/actions/walk/step_makers.h"

namespace tarvik_test {
namespace {

// The makers of the actions that take only the owner.
template <class Action>
StepMaker OwnerOnly(const char* name) {
  return {name, [](WalkContext& walk) {
            // The owner comes as a reference, so there is no null case and the maker returns a
            // step on every call.
            Sequence& owner = walk.AnyEventOwner();
            return On(owner, std::make_unique<Action>(walk.token, owner));
          }};
}

// Mode, time and vertical deltas of a move or copy that fit the owner.
struct Shift {
  std::int32_t mode;
  std::int64_t time;
  // Counts notes or tracks, depending on the mode, and stays 0 when the mode is kTime.
  std::int32_t vertical;
};
Shift AnyShift(WalkContext& walk, const Sequence& owner) {
  // Time shifts are multiples of 1024 from -16384 to 16384, 0 included: a pick of 20 gives (20 -
  // 16) * 1024 = 4096.
  Shift s{move_mode::kTime, (walk.Pick(33) - 16) * 1024, 0};
  if (owner.GetKind() == SequenceKind::Notes && walk.OneIn(2)) s.mode = move_mode::kTimeAndNote;
  // The arrangement is recognised by address, so track moves are offered for that one owner and no
  // other.
  if (&owner == &walk.arrangement && walk.OneIn(2)) s.mode = move_mode::kTimeAndTrack;
  // Drawn after the mode is settled, since a pure time shift must keep 0 here. The range is -3 to
  // 3.
  if (s.mode != move_mode::kTime) s.vertical = static_cast<std::int32_t>(walk.Pick(7) - 3);
  return s;
}

// One length in six is 0, to reach that edge. The others are at least 1024 and may lie 1 or 2 off
// the multiple, such as 3 * 1024 + 2 = 3074.
std::int64_t AnyLength(WalkContext& walk) { return walk.OneIn(6) ? 0 : walk.Between(1, 24) * 1024 + walk.Pick(3); }

}  // namespace

void AddEventStepMakers(StepMakers& makers) {
  makers.push_back({"DeleteEventsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence& owner = walk.AnyEventOwner();
    // The three cases cover the three ways to build the action: from the selection, from a list
    // and from one event.
    switch (walk.Pick(3)) {
      case 0: {
        // The track stays null unless the owner is the arrangement, and even then half the time,
        // so deletion is tried both with and without a track.
        Track* track = &owner == &walk.arrangement && walk.OneIn(2) ? walk.AnyTrack() : nullptr;
        return On(owner, DeleteEventsAction::FromSelection(walk.token, owner, track));
      }
      case 1: {
        // The filter ignores the event and draws once per call, keeping about a quarter of them.
        // In a short sequence that is often none, hence the empty test.
        std::vector<Event*> some = WalkContext::EventsOf(owner, [&](const Event&) { return walk.OneIn(4); });
        if (some.empty()) return std::nullopt;
        return On(owner, DeleteEventsAction::FromList(owner, std::move(some)));
      }
      default: {
        // The filter accepts everything, so null here means that the owner has no events.
        Event* e = walk.AnyEvent(owner, [](const Event&) { return true; });
        if (e == nullptr) return std::nullopt;
        return On(owner, DeleteEventsAction::FromEvent(e));
      }
    }
  }});
  makers.push_back(OwnerOnly<CutSelectedEventsAction>("CutSelectedEventsAction"));
  makers.push_back({"NewEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence& owner = walk.AnyEventOwner();
    Event* e = FreshEventFor(walk, owner);
    if (e == nullptr) return std::nullopt;
    return On(owner, std::make_unique<NewEventAction>(e, false, walk.OneIn(2)));
  }});
  makers.push_back({"NewEventsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence& owner = walk.AnyEventOwner();
    std::vector<Event*> events;
    for (std::int64_t n = walk.Between(1, 4); n > 0; --n)
      if (Event* e = FreshEventFor(walk, owner)) events.push_back(e);
    // Reached when no event could be made for this owner; an empty step is not worth recording.
    if (events.empty()) return std::nullopt;
    return On(owner, std::make_unique<NewEventsAction>(std::move(events)));
  }});
  makers.push_back({"SizeEventAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Sequence& owner = walk.AnyEventOwner();
    Event* e = walk.AnyEvent(owner, [](const Event& x) { return x.IsNote() || x.Kind() == EventKind::Marker; });
    if (e == nullptr) return std::nullopt;
    // The start stays put in 5 of 9 cases on average: half from the first draw, plus one in nine
    // of the other half, where the offset comes out as 0. Otherwise it moves by up to 2048 either
    // way.
    const std::int64_t at = walk.OneIn(2) ? e->position : e->position + (walk.Pick(9) - 4) * 512;
    return On(owner, std::make_unique<SizeEventAction>(e, at, AnyLength(walk)));
  }});
  makers.push_back(OwnerOnly<BundleEventsAction>("BundleEventsAction"));
  makers.push_back(OwnerOnly<UnbundleEventsAction>("UnbundleEventsAction"));
  makers.push_back(OwnerOnly<MuteEventsAction>("MuteEventsAction"));
  makers.push_back(OwnerOnly<UnmuteEventsAction>("UnmuteEventsAction"));
  makers.push_back({"MoveEventsAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    const Shift s = AnyShift(walk, owner);
    return On(owner, std::make_unique<MoveEventsAction>(walk.token, owner, s.mode, s.time, s.vertical));
  }});
  makers.push_back({"CopyEventsAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    const Shift s = AnyShift(walk, owner);
    // The last flag can be true just for the arrangement; for other owners the && settles it as
    // false without a draw.
    return On(owner, std::make_unique<CopyEventsAction>(walk.token, owner, s.mode, s.time, s.vertical,
                                                        &owner == &walk.arrangement && walk.OneIn(2)));
  }});
  makers.push_back({"ScaleEventsAction", [](WalkContext& walk) {
    Sequence& owner = walk.AnyEventOwner();
    // The inputs stay in rising order because the ends are fixed at 0 and 1000 and the middle one
    // is drawn between them. The outputs are independent, from 0 to 1000, so the curve may fall as
    // well as rise.
    const TransferPoint curve[] = {{0, static_cast<std::uint16_t>(walk.Pick(1001))},
                                   {static_cast<std::uint16_t>(walk.Between(1, 999)),
                                    static_cast<std::uint16_t>(walk.Pick(1001))},
                                   {1000, static_cast<std::uint16_t>(walk.Pick(1001))}};
    return On(owner, std::make_unique<ScaleEventsAction>(walk.token, owner, curve));
  }});
  makers.push_back({"CrossfadeEventsAction", [](WalkContext& walk) -> std::optional<WalkStep> {
    Arrangement& a = walk.arrangement;
    switch (walk.Pick(3)) {
      case 0: return On(a, CrossfadeEventsAction::ForMovedEvents(walk.token, a));
      case 1: return On(a, CrossfadeEventsAction::ForOverlappingEvents(walk.token, a));
      default: {
        std::unique_ptr<CrossfadeEventsAction> action = CrossfadeEventsAction::ForAdjustSoundEvents(walk.token, a);
        // Tested before the loop because this factory can return null, and the loop reads the
        // action at once.
        if (action == nullptr) return std::nullopt;
        for (std::size_t i = 0; i < action->Count(); ++i) {
          // Starts from the fade the action already proposes, so whatever else it holds is kept,
          // and just the two lengths are replaced with 0, 256, 512 or 768.
          SoundEventFade fade = action->At(i).newFade;
          fade.fadeIn = walk.Pick(4) * 256;
          fade.fadeOut = walk.Pick(4) * 256;
          // The fade above is a copy, so it must be handed back to take effect.
          action->SetNewFade(i, fade);
        }
        return On(a, std::move(action));
      }
    }
  }});
}

}  // namespace tarvik_test

/*
 * Translates the values of an editor command into a single edit action whose ownership passes to
 * the caller. Where a class needs only the lock token and the object, the maker goes through Of;
 * others forward extra arguments or call a factory on the action class. A few makers also decide
 * which class or constructor applies, from the object's kind or type or from an optional nesting.
 * Arguments are otherwise handed on as they came, so ranges and positions are the caller's
 * concern.
 */
#include "editor/makers/edit_action_makers.h"

#include "actions/clones/clone_action.h"
#include "actions/clones/crop_action.h"
#include "actions/curves/mirror_point_actions.h"
#include "actions/curves/point_shape_actions.h"
#include "actions/events/bundle_events_action.h"
#include "actions/events/crossfade_events_action.h"
#include "actions/events/delete_events_action.h"
#include "actions/events/mute_events_action.h"
#include "actions/merge/merge_events_action.h"
#include "actions/notes/mirror_note_actions.h"
#include "actions/properties/event_property_actions.h"
#include "actions/notes/split_note_events_action.h"
#include "actions/samples/sample_insert_blank_action.h"
#include "actions/samples/sample_paste_segment_action.h"
#include "actions/segments/insert_blank_action.h"
#include "actions/segments/insert_events_action.h"
#include "actions/segments/paste_events_action.h"
#include "actions/sizing/size_source_event_actions.h"
#include "actions/sizing/split_events_action.h"
#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "actions/timing/timing_adjustments_actions.h"
#include "actions/timing/timing_grid.h"
#include "model/arrangement/arrangement.h"
#include "model/sounds/sound.h"

namespace {

// An action built from the object alone.
template <class Action>
std::unique_ptr<EditAction> Of(LockToken& token, Sequence& object) {
  // Action cannot be deduced from the arguments, so each maker names it. It must derive from
  // EditAction and be constructible from exactly these two arguments; a class that needs more is
  // built directly in its maker.
  return std::make_unique<Action>(token, object);
}

}  // namespace

std::unique_ptr<EditAction> MakeDeleteEventsAction(LockToken& token, Sequence& object) {
  // The null track means that the selection is taken from the whole object;
  // MakeDeleteTrackEventsAction uses the same factory to narrow it to one list.
  return DeleteEventsAction::FromSelection(token, object, nullptr);
}
std::unique_ptr<EditAction> MakeCutSelectedEventsAction(LockToken& token, Sequence& object) {
  return Of<CutSelectedEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeBundleEventsAction(LockToken& token, Sequence& object) {
  return Of<BundleEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeUnbundleEventsAction(LockToken& token, Sequence& object) {
  return Of<UnbundleEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeMuteEventsAction(LockToken& token, Sequence& object) {
  return Of<MuteEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeUnmuteEventsAction(LockToken& token, Sequence& object) {
  return Of<UnmuteEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeRevertTimingAdjustmentsAction(LockToken& token, Sequence& object) {
  return Of<RevertTimingAdjustmentsAction>(token, object);
}
std::unique_ptr<EditAction> MakeCommitTimingAdjustmentsAction(LockToken& token, Sequence& object) {
  return Of<CommitTimingAdjustmentsAction>(token, object);
}
std::unique_ptr<EditAction> MakeMergeEventsAction(LockToken& token, Sequence& object) {
  return Of<MergeEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeCropAction(LockToken& token, Sequence& object) { return Of<CropAction>(token, object); }
std::unique_ptr<EditAction> MakeCloneAction(LockToken& token, Sequence& object, bool crop) {
  // The crop flag selects a variant inside CloneAction; cropping without cloning is the separate
  // CropAction above.
  return CloneAction::FromSelection(token, object, crop);
}
std::unique_ptr<EditAction> MakeInvertPointEventsAction(LockToken& token, Sequence& object) {
  return Of<InvertPointEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeReversePointEventsAction(LockToken& token, Sequence& object) {
  return Of<ReversePointEventsAction>(token, object);
}
std::unique_ptr<EditAction> MakeResetSplineBackwardTangentAction(LockToken& token, Sequence& object) {
  return Of<ResetSplineBackwardTangentAction>(token, object);
}
std::unique_ptr<EditAction> MakeResetSplineForwardTangentAction(LockToken& token, Sequence& object) {
  return Of<ResetSplineForwardTangentAction>(token, object);
}
std::unique_ptr<EditAction> MakeConvertPointEventTypeAction(LockToken& token, Sequence& object, std::uint8_t shape) {
  return std::make_unique<ConvertPointEventTypeAction>(token, object, shape);
}
std::unique_ptr<EditAction> MakeInvertNotesAction(LockToken& token, Sequence& object, bool notes, bool velocities) {
  // The two flags are independent and are passed on unchecked, so a call with both false still
  // builds an action.
  return std::make_unique<InvertNotesAction>(token, object, notes, velocities);
}
std::unique_ptr<EditAction> MakeReverseNotesAction(LockToken& token, Sequence& object, bool notes, bool velocities) {
  return std::make_unique<ReverseNotesAction>(token, object, notes, velocities);
}

std::unique_ptr<EditAction> MakeQuantizeEventStartAction(LockToken& token, Sequence& object, int grid,
                                                         const TimingNesting* nesting) {
  // A given nesting selects another constructor, not just another value, and is dereferenced here,
  // so it must point to a live object during the call. MakeSetEventLengthAction below chooses in
  // the same way.
  if (nesting != nullptr) return std::make_unique<QuantizeEventStartAction>(token, *nesting, object, grid);
  return std::make_unique<QuantizeEventStartAction>(token, object, grid);
}
std::unique_ptr<EditAction> MakeSetEventLengthAction(LockToken& token, Sequence& object, int lengthCode,
                                                     const TimingNesting* nesting) {
  if (nesting != nullptr) return std::make_unique<SetEventLengthAction>(token, *nesting, object, lengthCode);
  return std::make_unique<SetEventLengthAction>(token, object, lengthCode);
}

std::unique_ptr<EditAction> MakeSplitEventsAction(LockToken& token, Sequence& object, std::int64_t position) {
  // The kind is read when the action is built, not when it is performed. Every kind other than
  // Notes takes the general split.
  if (object.GetKind() == SequenceKind::Notes) return std::make_unique<SplitNoteEventsAction>(token, object, position);
  return std::make_unique<SplitEventsAction>(token, object, position);
}
std::unique_ptr<EditAction> MakeInsertBlankAction(LockToken& token, Sequence& object, std::int64_t position,
                                                  std::int64_t length) {
  // The type test is what makes the static_cast valid, since the cast itself checks nothing at run
  // time. It must stay ahead of the general case, because a Sound is also a Sequence and
  // InsertBlankAction would accept it.
  if (object.GetType() == ObjectType::Sound)
    return std::make_unique<SampleInsertBlankAction>(token, static_cast<Sound&>(object), position, length);
  return std::make_unique<InsertBlankAction>(token, object, position, length);
}
std::unique_ptr<EditAction> MakeCrossfadeEventsAction(LockToken& token, Arrangement& arrangement) {
  return CrossfadeEventsAction::ForOverlappingEvents(token, arrangement);
}
std::unique_ptr<EditAction> MakeResetStretchAction(SourceEvent& event, std::int64_t length) {
  // Position and source offset are read from the event now, so only the length and the stretch
  // factor differ. An event at 3840 with offset 0 and a requested length of 960 yields 3840, 960,
  // 0 and 1.0.
  return std::make_unique<SizeSequenceEventAction>(&event, event.position, length, event.sourceOffset, 1.0);
}

std::unique_ptr<EditAction> MakeInsertEventsAction(LockToken& token, const ObjectClipboard& clipboard,
                                                   Sequence& object, std::int64_t position, std::int32_t option) {
  // A Sound also binds to the Sequence parameter, and unlike MakeInsertBlankAction nothing here
  // redirects it to its samples. The caller has to choose MakeInsertSegmentAction for that; the
  // same holds for the two paste makers.
  return std::make_unique<InsertEventsAction>(token, clipboard, object, position, option);
}
std::unique_ptr<EditAction> MakePasteEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& object,
                                                  std::int64_t position, std::int32_t option) {
  return std::make_unique<PasteEventsAction>(token, clipboard, object, position, option);
}
std::unique_ptr<EditAction> MakeInsertSegmentAction(LockToken& token, const ObjectClipboard& clipboard, Sound& sound,
                                                    std::int64_t position, std::int32_t option) {
  return std::make_unique<SampleInsertSegmentAction>(token, clipboard, sound, position, option);
}
std::unique_ptr<EditAction> MakePasteSegmentAction(LockToken& token, const ObjectClipboard& clipboard, Sound& sound,
                                                   std::int64_t position, std::int32_t option) {
  return std::make_unique<SamplePasteSegmentAction>(token, clipboard, sound, position, option);
}

std::unique_ptr<EditParameterEventAction> MakeEditParameterEventAction(ParamEvent& event, std::int32_t value) {
  auto action = std::make_unique<EditParameterEventAction>(&event);
  // The new value is stored on the action, not written to the event. The cast wraps modulo 2^32
  // and so keeps the bits of a negative number: -1 becomes 0xFFFFFFFF.
  action->SetNewValue(static_cast<std::uint32_t>(value));
  return action;
}
std::unique_ptr<DeleteEventsAction> MakeDeleteTrackEventsAction(LockToken& token, Sequence& object,
                                                                TrackEventList* track) {
  // A null track is passed through and gives the same call as MakeDeleteEventsAction, but the
  // result keeps its concrete type for callers that need it.
  return DeleteEventsAction::FromSelection(token, object, track);
}

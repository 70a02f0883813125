/*
 * Resizes a source event as an undoable step by writing either the new or the old set of values
 * inside one edit scope. If position and source offset both stay, the length goes through the
 * scope's SetLength and no replacement takes place; otherwise EventReplacement unlinks the event,
 * changes its fields and links it again. The constructors capture the old values from the event
 * itself, so an action has to be built before the event is changed.
 */
#include "actions/sizing/size_source_event_actions.h"

#include "actions/sizing/reposition_event.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

SizeSequenceEventAction::SizeSequenceEventAction(SourceEvent* event, std::int64_t newPosition,
                                                 std::int64_t newLength, std::int64_t newSourceOffset,
                                                 double newStretch)
    : event_(event),
      old_{event->position, event->length, event->sourceOffset, event->stretch},
      new_{newPosition, newLength, newSourceOffset, newStretch} {
  SetName(GetText(text_id::edit_SizeSequenceEvent));
}

bool SizeSequenceEventAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, new_);
  return true;
}

bool SizeSequenceEventAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, old_);
  return true;
}

void SizeSequenceEventAction::Apply(LockToken& token, Sequence& owner, const Placement& placement) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The stretch applies in both branches below, so it is written ahead of them. The flag is kept
  // in step with it: going from 1.0 to 1.5 sets kStretched, and undoing that clears it again.
  event_->stretch = placement.stretch;
  if (placement.stretch != 1.0) event_->flags |= event_flags::kStretched;
  else event_->flags &= ~event_flags::kStretched;
  // Compares the two stored placements, not the event's current fields, so redo and undo take the
  // same branch and place_ sees them strictly in turn.
  const bool samePosition = new_.position == old_.position;
  if (samePosition && new_.sourceOffset == old_.sourceOffset) {
    scope.SetLength(event_, placement.length, true);
  } else {
    place_.Apply(scope, event_, samePosition, [&] {
      event_->sourceOffset = placement.sourceOffset;
      event_->length = placement.length;
      event_->position = placement.position;
    });
  }
  scope.Commit();
}

SizeSoundEventAction::SizeSoundEventAction(SoundEvent* event, std::int64_t newPosition, std::int64_t newLength,
                                           std::int64_t newSourceOffset)
    : event_(event),
      oldPosition_(event->position),
      oldLength_(event->length),
      oldSourceOffset_(event->sourceOffset),
      oldSourceLength_(event->sampleLength),
      oldFollowsSound_((event->flags & event_flags::kFollowsSound) != 0),
      newPosition_(newPosition),
      newLength_(newLength),
      newSourceOffset_(newSourceOffset) {
  SetName(GetText(text_id::edit_SizeSoundEvent));
}

bool SizeSoundEventAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  if (OnlyLengthChanges()) {
    // The flag goes before the length is set, because a length given here no longer follows from
    // the sound. Undo keeps the same order: source fields first, then SetLength.
    event_->flags &= ~event_flags::kFollowsSound;
    scope.SetLength(event_, newLength_, true);
  } else {
    // The source length follows from the new length as the event goes in.
    place_.Apply(scope, event_, newPosition_ == oldPosition_, [&] {
      event_->flags &= ~event_flags::kFollowsSound;
      event_->position = newPosition_;
      event_->length = newLength_;
      event_->sourceOffset = newSourceOffset_;
    });
  }
  scope.Commit();
  return true;
}

bool SizeSoundEventAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  auto restoreSource = [&] {
    // Both cases are written out because redo clears the flag regardless: an event that did not
    // follow its sound before must not do so after undo.
    if (oldFollowsSound_) event_->flags |= event_flags::kFollowsSound;
    else event_->flags &= ~event_flags::kFollowsSound;
    event_->sampleLength = oldSourceLength_;
  };
  if (OnlyLengthChanges()) {
    restoreSource();
    scope.SetLength(event_, oldLength_, true);
  } else {
    place_.Apply(scope, event_, newPosition_ == oldPosition_, [&] {
      event_->position = oldPosition_;
      event_->length = oldLength_;
      restoreSource();
      event_->sourceOffset = oldSourceOffset_;
    });
  }
  scope.Commit();
  return true;
}

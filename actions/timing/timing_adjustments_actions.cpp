/*
 * Two undoable edits built on the adjustments stored in the events. Reverting subtracts them from
 * position and length and clears them, while committing clears them and leaves the timing alone.
 * In both, the entries keep the values from construction and are never overwritten, so redo and
 * undo are each computed from the same record.
 */
#include "actions/timing/timing_adjustments_actions.h"

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

RevertTimingAdjustmentsAction::RevertTimingAdjustmentsAction(LockToken&, Sequence& owner) {
  SetName(L"Revert timing adjustments");
  for (Event* e : CollectSelectedEvents(owner)) {
    const bool ranged = e->IsRanged();
    // Events without a range record zero for length and its adjustment, so only a position
    // adjustment can make them count as adjusted.
    entries_.push_back({e, e->position, ranged ? e->length : 0, e->positionAdjust, ranged ? e->lengthAdjust : 0});
  }
}

std::vector<Event*> RevertTimingAdjustmentsAction::Adjusted() const {
  std::vector<Event*> events;
  for (const TimingEntry& entry : entries_)
    if (entry.positionAdjust != 0 || entry.lengthAdjust != 0) events.push_back(entry.event);
  return events;
}

bool RevertTimingAdjustmentsAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, true);
  return true;
}

bool RevertTimingAdjustmentsAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, false);
  return true;
}

void RevertTimingAdjustmentsAction::Apply(LockToken& token, Sequence& owner, bool revert) {
  // Adjusted uses the same test as the skip in the loop below, so every event whose position is
  // written has been taken out first. The two tests must change together.
  const std::vector<Event*> adjusted = Adjusted();
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  moved_.Remove(scope, adjusted);
  for (const TimingEntry& entry : entries_) {
    if (entry.positionAdjust == 0 && entry.lengthAdjust == 0) continue;
    Event* e = entry.event;
    const std::int64_t position = revert ? entry.position - entry.positionAdjust : entry.position;
    // Position 100 with adjustment 4 goes back to 96, but with adjustment 130 the result -30 is
    // held at 0. Undo writes the recorded position as it is, without that limit.
    e->position = revert && position < 1 ? 0 : position;
    e->positionAdjust = revert ? 0 : entry.positionAdjust;
    if (!e->IsRanged()) continue;
    const std::int64_t length = revert ? entry.length - entry.lengthAdjust : entry.length;
    e->length = revert && length < 1 ? 0 : length;
    e->lengthAdjust = revert ? 0 : entry.lengthAdjust;
  }
  moved_.Insert(scope, adjusted);
  scope.Commit();
}

CommitTimingAdjustmentsAction::CommitTimingAdjustmentsAction(LockToken&, Sequence& owner) {
  SetName(L"Commit timing adjustments");
  // Only the adjustments need recording, because neither position nor length changes.
  for (Event* e : CollectSelectedEvents(owner))
    entries_.push_back({e, e->positionAdjust, e->IsRanged() ? e->lengthAdjust : 0});
}

bool CommitTimingAdjustmentsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    entry.event->positionAdjust = 0;
    if (entry.event->IsRanged()) entry.event->lengthAdjust = 0;
  }
  scope.Commit();
  return true;
}

bool CommitTimingAdjustmentsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    entry.event->positionAdjust = entry.positionAdjust;
    if (entry.event->IsRanged()) entry.event->lengthAdjust = entry.lengthAdjust;
  }
  scope.Commit();
  return true;
}

/*
 * Computes the snapped start of each selected event once, in the constructor, and afterwards only
 * exchanges recorded and current values. Running DoRedo again therefore restores the earlier start
 * and adjustment.
 */
#include "actions/timing/quantize_event_start_action.h"

#include <utility>

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

QuantizeEventStartAction::QuantizeEventStartAction(LockToken& token, Sequence& owner, int gridCode)
    : QuantizeEventStartAction(token, TimingNesting{}, owner, gridCode) {}

QuantizeEventStartAction::QuantizeEventStartAction(LockToken& token, const TimingNesting& nesting, Sequence& owner,
                                                   int gridCode) {
  SetName(GetText(text_id::edit_QuantizeEventStart));
  const TimingGrid grid(token, owner, nesting, gridCode);
  for (Event* e : CollectSelectedEvents(owner)) {
    std::int64_t position = grid.Nearest(e->position);
    if (nesting.outer != nullptr && position < 0) position = 0;  // before the outer event's source start
    // The adjustment grows by the distance moved, so position minus adjustment stays the same: an
    // event at 100 with adjustment 5 that snaps to 96 gets adjustment 1, and both pairs give 95.
    entries_.push_back({e, position, e->positionAdjust + position - e->position});
  }
}

bool QuantizeEventStartAction::DoRedo(LockToken& token, Sequence& owner) {
  std::vector<Event*> moving;
  // Events already at their target are left in place.
  for (const Entry& entry : entries_)
    if (entry.event->position != entry.position) moving.push_back(entry.event);
  EventEditScope scope(token, owner);
  scope.Begin();
  // The moving events are taken out before their positions change and inserted again after the
  // swap.
  moved_.Remove(scope, moving);
  for (Entry& entry : entries_) {
    std::swap(entry.event->position, entry.position);
    std::swap(entry.event->positionAdjust, entry.positionAdjust);
  }
  moved_.Insert(scope, moving);
  scope.Commit();
  return true;
}

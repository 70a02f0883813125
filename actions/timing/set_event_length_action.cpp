/*
 * Works out a new length for each selected note or source event in the constructor, then trades it
 * with the event's current length on every DoRedo. The entries hold whichever values are not in
 * the events.
 */
#include "actions/timing/set_event_length_action.h"

#include <utility>

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

SetEventLengthAction::SetEventLengthAction(LockToken& token, Sequence& owner, int lengthCode)
    : SetEventLengthAction(token, TimingNesting{}, owner, lengthCode) {}

SetEventLengthAction::SetEventLengthAction(LockToken& token, const TimingNesting& nesting, Sequence& owner,
                                           int lengthCode) {
  SetName(GetText(text_id::edit_SetEventLength));
  const TimingGrid grid(token, owner, nesting, lengthCode);
  for (Event* e : CollectSelectedEvents(owner)) {
    if (!e->IsNote() && !e->IsSource()) continue;
    // With code 0 the bar is looked up at each event's start, so events under different time
    // signatures can get different lengths.
    const std::int64_t length = lengthCode == 0 ? grid.BarLengthAt(e->position) : GridCodeToLength(lengthCode);
    // Length 120 with adjustment 10, set to 240, gets adjustment 130; length minus adjustment
    // stays 110.
    entries_.push_back({e, length, e->lengthAdjust + length - e->length});
  }
}

bool SetEventLengthAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (Entry& entry : entries_) {
    Event* e = entry.event;
    if (e->length != entry.length) {
      // Saved first because SetLength overwrites it; the next run needs it.
      const std::int64_t old = e->length;
      scope.SetLength(e, entry.length, true);
      entry.length = old;
    }
    std::swap(e->lengthAdjust, entry.lengthAdjust);
  }
  scope.Commit();
  return true;
}

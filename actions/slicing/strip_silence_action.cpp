/*
 * Replaces selected sequence events with parts that cover only the occupied grid stretches of
 * their sources. The constructor gathers the events, CollectGroups walks each source in list order
 * and MakePart clones the event for each group found. The base class then does the swapping.
 */
#include "actions/slicing/strip_silence_action.h"

#include <algorithm>

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

// How far an event of the source reaches: ranged kinds by their length,
// every other kind one unit.
std::int64_t Reach(const Event& event) { return event.IsRanged() ? event.length : 1; }

Event* MakePart(const SourceEvent& event, std::int64_t from, std::int64_t to) {
  Event* part = Event::Clone(&event);
  // Both bounds are source positions: for an event at 1000 with offset 200, a part from 300 lands
  // at 1100.
  part->position = event.position + from - event.sourceOffset;
  part->length = to - from;
  static_cast<SourceEvent*>(part)->sourceOffset = from;
  return part;
}

void CollectGroups(const Sequence& owner, int grid, const SourceEvent& event, const Sequence& source,
                   std::vector<Event*>& parts) {
  const auto floor = [&](std::int64_t x) { return SnapToGridFloor(&owner, x, grid); };
  const auto ceil = [&](std::int64_t x) { return SnapToGridCeil(&owner, x, grid); };
  const std::int64_t a = event.sourceOffset;
  const std::int64_t b = event.sourceOffset + event.length;
  const Event* t = source.FirstEvent();
  while (t != nullptr && t->position < a) t = source.NextEvent(t);
  if (t == nullptr || t->position >= b) return;
  // The grid line may lie before the event's stretch, so the first part is held to its start.
  std::int64_t h = std::max(a, floor(t->position));
  for (;;) {
    // c is the end of the group so far, u the line one cell later. With cells of 100 and an event
    // from 130 to 180, h = 100, c = 200 and u = 300. An event from 250 to 260 still joins and
    // moves c to 300 and u to 400; one at 400 starts a new group, as the cell from 300 is empty.
    std::int64_t c = ceil(h + 1);
    std::int64_t u = ceil(c + 1);
    while (t != nullptr) {
      if (t->position >= b) {
        t = nullptr;
        break;
      }
      if (t->position >= u) break;
      const std::int64_t end = t->position + Reach(*t);
      if (c < end) {
        c = ceil(end);
        u = ceil(c + 1);
      }
      t = source.NextEvent(t);
    }
    // The last group may reach past the event's stretch, so its end is cut at b.
    parts.push_back(MakePart(event, h, std::min(c, b)));
    if (t == nullptr) return;
    h = floor(t->position);
  }
}

}  // namespace

StripSilenceInEventsAction::StripSilenceInEventsAction(LockToken&, Sequence& owner, int gridCode) {
  SetName(GetText(text_id::edit_StripSilenceInEvents));
  for (Event* e : CollectSelectedEvents(owner))
    if (e->IsSeq()) entries_.push_back({e, {}});
  for (Entry& entry : entries_) {
    const auto& event = *static_cast<const SourceEvent*>(entry.replaced);
    const DatabaseObject* source = event.Source();
    if (source == nullptr || !source->IsSequence()) continue;
    CollectGroups(owner, gridCode, event, static_cast<const Sequence&>(*source), entry.parts);
  }
}

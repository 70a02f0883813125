/*
 * Selected events are shifted by removing them all, changing position, note or track, and
 * inserting them again. The constructor settles the events and their target tracks, and undo runs
 * the same code with negated deltas. Tracks need no delta at that point, because each application
 * swaps an event's current track with its stored target.
 */
#include "actions/events/move_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

std::vector<TrackEventList*> VisibleTrackTable(const Sequence& owner) {
  std::vector<TrackEventList*> table;
  if (owner.GetType() != ObjectType::Arrangement) return table;
  const auto& arrangement = static_cast<const Arrangement&>(owner);
  const int count = arrangement.Structure().visibleCount;
  if (count <= 0) return table;
  // Display indices without a listed visible track stay null, which ShiftedTrack treats as no
  // destination.
  table.assign(static_cast<std::size_t>(count), nullptr);
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t))
    if (!t->hidden && t->displayIndex >= 0 && t->displayIndex < count) table[t->displayIndex] = t;
  return table;
}

TrackEventList* ShiftedTrack(const Event& event, const std::vector<TrackEventList*>& table, std::int32_t delta) {
  TrackEventList* own = event.GetTrack();
  if (own == nullptr || own->hidden) return own;
  // Added in 64 bits so that a large delta cannot overflow. Index 3 with delta -5 gives -2, which
  // is outside the table, so the event keeps its own track.
  const std::int64_t index = static_cast<std::int64_t>(own->displayIndex) + delta;
  if (index < 0 || index >= static_cast<std::int64_t>(table.size()) || table[index] == nullptr) return own;
  return table[index];
}

MoveEventsAction::MoveEventsAction(LockToken&, Sequence& owner, std::int32_t mode, std::int64_t timeDelta,
                                   std::int32_t verticalDelta)
    : mode_(mode), timeDelta_(timeDelta), verticalDelta_(verticalDelta) {
  SetName(GetText(text_id::edit_MoveEvents));
  events_ = CollectSelectedEvents(owner);
  // Outside track mode the table is empty, so every target is null and Apply leaves the tracks
  // alone.
  const std::vector<TrackEventList*> table =
      mode == move_mode::kTimeAndTrack ? VisibleTrackTable(owner) : std::vector<TrackEventList*>{};
  entries_.reserve(events_.size());
  for (Event* e : events_) entries_.push_back({e, table.empty() ? nullptr : ShiftedTrack(*e, table, verticalDelta)});
}

bool MoveEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  Apply(token, owner, timeDelta_, verticalDelta_);
  return true;
}

bool MoveEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  Apply(token, owner, -timeDelta_, -verticalDelta_);
  return true;
}

void MoveEventsAction::Apply(LockToken& token, Sequence& owner, std::int64_t timeDelta, std::int32_t verticalDelta) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // The events leave the list before their positions change, and their old places are captured on
  // the way.
  moved_.Remove(scope, events_);
  for (Entry& entry : entries_) {
    Event* e = entry.event;
    if (mode_ == move_mode::kTimeAndNote && e->IsNote()) {
      auto* note = static_cast<NoteEvent*>(e);
      // The cast works modulo 256, so the negated delta restores the number: 60 + 12 gives 72, and
      // 72 - 12 gives 60 again.
      note->note = static_cast<std::uint8_t>(note->note + verticalDelta);
    } else if (mode_ == move_mode::kTimeAndTrack && e->HasTrack() && entry.target != nullptr) {
      TrackEventList* old = e->GetTrack();
      e->SetTrack(entry.target);
      // The old track becomes the target for the next application, so undo sends the event back
      // without consulting the table.
      entry.target = old;
    }
    e->position += timeDelta;
  }
  moved_.Insert(scope, events_);
  scope.Commit();
}

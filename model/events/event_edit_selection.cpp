// Selection primitives of the edit scope and the batch selections built on
// them.
#include <algorithm>
#include <unordered_map>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/events/track_event_list.h"

void EventEditScope::SetSelected(Event* event, bool on) {
  if (event->IsSelected() == on) return;
  if (on) {
    ClearSelectionRange();
    event->flags |= event_flags::kSelected;
    ++object_.selectedCount_;
  } else {
    event->flags &= ~event_flags::kSelected;
    --object_.selectedCount_;
    if (object_.currentEvent_ == event) SetCurrent(nullptr);
  }
  Notify(change_flags::kSelection, false, event, false, true);
}

void EventEditScope::PickCurrentIfNone() {
  if (object_.currentEvent_ == nullptr)
    if (Event* pick = PickCurrentEvent()) SetCurrent(pick);
}

// Runs pick(event) -> optional new flag over every event inside one batch.
template <class Pick>
void EventEditScope::SelectWhere(Pick pick) {
  object_.BeginChange();
  for (Event* e = object_.events_.First(); e != nullptr;) {
    Event* next = object_.events_.Next(e);
    pick(e);
    e = next;
  }
  object_.EndChange(token_);
  PickCurrentIfNone();
}

void EventEditScope::SelectAll() {
  SelectWhere([&](Event* e) { SetSelected(e, true); });
}

void EventEditScope::SelectFrom(std::int64_t position) {
  SelectWhere([&](Event* e) {
    if (e->position >= position) SetSelected(e, true);
  });
}

void EventEditScope::SelectOnTracks(const std::vector<TrackEventList*>& tracks) {
  object_.BeginChange();
  for (TrackEventList* t : tracks)
    if (t != nullptr)
      for (Event* e = t->events.First(); e != nullptr; e = t->events.Next(e)) SetSelected(e, true);
  object_.EndChange(token_);
  PickCurrentIfNone();
}

namespace {
bool HasComparableLength(const Event* e) { return e->IsNote() || e->IsSource(); }
}  // namespace

void EventEditScope::SelectShorterThan(std::int64_t length) {
  SelectWhere([&](Event* e) {
    if (HasComparableLength(e) && e->length < length) SetSelected(e, true);
  });
}

void EventEditScope::SelectLongerThan(std::int64_t length) {
  SelectWhere([&](Event* e) {
    if (HasComparableLength(e) && e->length > length) SetSelected(e, true);
  });
}

void EventEditScope::SelectRange(std::int64_t start, std::int64_t end) {
  SelectWhere([&](Event* e) {
    if (start <= e->position && e->position < end) SetSelected(e, true);
  });
}

void EventEditScope::InvertSelection() {
  ClearSelectionRange();
  SelectWhere([&](Event* e) { SetSelected(e, !e->IsSelected()); });
}

void EventEditScope::SelectOverlapping() {
  if (object_.GetType() == ObjectType::Arrangement) {
    std::unordered_map<const TrackEventList*, std::int64_t> greatestEnd;
    SelectWhere([&](Event* e) {
      const TrackEventList* t = e->GetTrack();
      if (t == nullptr) return;
      auto [it, fresh] = greatestEnd.try_emplace(t, e->End());
      if (fresh) return;
      if (e->position < it->second) SetSelected(e, true);
      it->second = std::max(it->second, e->End());
    });
  } else if (object_.GetKind() == SequenceKind::Notes) {
    std::int64_t greatestEnd[128];
    bool seen[128] = {};
    SelectWhere([&](Event* e) {
      if (!e->IsNote()) return;
      const int n = static_cast<NoteEvent*>(e)->note & 0x7F;
      const std::int64_t end = e->position + std::max<std::int64_t>(e->length, 1);
      if (seen[n] && e->position < greatestEnd[n]) SetSelected(e, true);
      greatestEnd[n] = seen[n] ? std::max(greatestEnd[n], end) : end;
      seen[n] = true;
    });
  }
}

void EventEditScope::DeselectAll() {
  ClearSelectionRange();
  if (object_.selectedCount_ == 0) return;
  object_.BeginChange();
  for (Event* e = FirstSelectedEvent(*this); e != nullptr && object_.selectedCount_ > 0;) {
    Event* next = NextSelectedEvent(*this, e);
    SetSelected(e, false);
    e = next;
  }
  object_.EndChange(token_);
}

void EventEditScope::SelectBundle(std::int32_t bundle, bool on) {
  bool differs = false;
  for (Event* e = object_.events_.First(); e != nullptr && !differs; e = object_.events_.Next(e))
    differs = e->bundle == bundle && e->IsSelected() != on;
  if (!differs) return;
  object_.BeginChange();
  for (Event* e = object_.events_.First(); e != nullptr; e = object_.events_.Next(e))
    if (e->bundle == bundle) SetSelected(e, on);
  object_.EndChange(token_);
}

void EventEditScope::SetFocusEvent(Event* event) {
  if (event == nullptr) {
    DeselectAll();
    return;
  }
  SetCurrent(event);
  const std::int32_t bundle = event->bundle;
  for (Event* e = object_.events_.First(); e != nullptr; e = object_.events_.Next(e)) {
    if (bundle != 0 ? e->bundle != bundle : e != event) SetSelected(e, false);
  }
  if (bundle != 0) SelectBundle(bundle, true);
  else SetSelected(event, true);
}

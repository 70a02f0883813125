#include "model/events/event_edit_scope.h"

#include <algorithm>

#include "core/change_stamp.h"
#include "core/saturating_math.h"
#include "model/engine/engine_link.h"
#include "model/events/event.h"
#include "model/events/event_place_walk.h"
#include "model/events/event_players.h"
#include "model/events/event_stamps.h"
#include "model/objects/model_signals.h"
#include "model/sequences/sequence.h"
#include "model/events/track_event_list.h"

namespace {

// The place rule shared by the object's and the tracks' lists: an event goes
// directly before the first event whose position is strictly greater, so it
// follows every event at its position. The search starts at the hint.
template <class List>
Event* FindPlace(const List& list, const Event* event, Event* hint) {
  const std::int64_t at = event->position;
  if (hint == nullptr) {
    // Without a hint, an event at or after the last one (in-order
    // insertion, as when a list is copied) is appended at once.
    const Event* last = list.Last();
    if (last == nullptr || last->position <= at) return nullptr;
  }
  Event* place = nullptr;
  std::size_t walked = 0;
  WalkToPlace(list, at, hint, kUnlimitedWalk, place, walked);
  return place;
}

// How far the walk from a hint goes in a long list before the place index
// takes over: a hint is usually the neighbour inserted just before.
constexpr std::size_t kNearHintWalk = 8;

Sequence* SourceObject(const Event* event) { return static_cast<Sequence*>(event->GetSource()); }

// Whether linking event directly before `before` (at the end for none)
// keeps the list in position order.
template <class List>
bool FitsBefore(const List& list, const Event* event, Event* before) {
  const Event* after = before != nullptr ? list.Prev(before) : list.Last();
  return (before == nullptr || before->position >= event->position) &&
         (after == nullptr || after->position <= event->position);
}

// The end a sequence's events reach, by its kind (before position 0 when
// they all lie there).
std::int64_t EventsEnd(const Sequence& object) {
  Event* last = object.LastEvent();
  if (last == nullptr) return 0;
  switch (object.GetKind()) {
    case SequenceKind::Arrangement: {
      std::int64_t end = 0;
      for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
        if (e->IsSound()) {
          const TrackEventList* t = e->GetTrack();
          if (t != nullptr && t->bounceEnabled && t->laneHidden && t->hidden) continue;
        }
        end = std::max(end, e->End());
      }
      return end;
    }
    case SequenceKind::Notes: {
      std::int64_t end = last->End();
      for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
        if (e->IsRanged()) end = std::max(end, e->End());
      return end;
    }
    case SequenceKind::Curve: {
      if (last->Kind() == EventKind::Marker) {
        for (Event* e = object.PreviousEvent(last); e != nullptr && e->position == last->position;
             e = object.PreviousEvent(e))
          if (e->Kind() == EventKind::Point) return last->position + 1;
      }
      return last->End();
    }
    default:
      return last->End();
  }
}

}  // namespace

EventEditScope::EventEditScope(LockToken& token, Sequence& object) : token_(token), object_(object) {}

EventEditScope::~EventEditScope() {
  if (active_) Commit();
}

void EventEditScope::Begin() {
  placeIndex_.Clear();
  active_ = true;
  begun_ = true;
  savedCounter_ = object_.changeCounter_;
  tempoChanged_ = false;
  keepOrder_ = false;
  AdvanceEventStamps();
}

void EventEditScope::Notify(std::int32_t code, bool moved, const Event* event, bool advanceCounter,
                            bool selection) {
  if (advanceCounter) object_.changeCounter_ = NextChangeStamp(object_.changeCounter_);
  if (object_.changeDepth_ > 0) {
    object_.changeFlags_ |= code | (moved ? change_flags::kEndMoved : 0);
    return;
  }
  if (moved) object_.LengthChanged.Emit();
  object_.changeScope_ = this;
  object_.changeEvent_ = event;
  object_.changeFlags_ = code;
  object_.EventsChanged.Emit();
  object_.ForgetChangeEvent();
  if (!selection) object_.MarkModified(token_, true);
}

void EventEditScope::NoteEdited() {
  if (object_.changeDepth_ > 0) object_.changeFlags_ |= change_flags::kNotes;
  else ModelSignals::Emit(&ModelSignals::EventsEdited);
}

void EventEditScope::ClearSelectionRange() {
  if (object_.selectionEnd_ > 0) object_.SetSelectionRange(token_, 0, 0);
}

void EventEditScope::SetCurrent(Event* event) {
  if (object_.currentEvent_ == event) return;
  object_.currentEvent_ = event;
  object_.CurrentEventChanged.Emit();
}

bool EventEditScope::LinkIntoObject(Event* event, Event* hint, bool keepPlace) {
  bool moved = false;
  const std::int64_t end = event->End();
  if (end > object_.endPosition_) {
    object_.SetEndPosition(token_, end);
    moved = true;
  }
  object_.events_.Insert(event, keepPlace ? hint : FindObjectPlace(event, hint));
  placeIndex_.Linked(event);
  return moved;
}

Event* EventEditScope::FindObjectPlace(const Event* event, Event* hint) {
  const OwnerEventList& list = object_.events_;
  if (!EventPlaceIndex::Worthwhile(object_)) return FindPlace(list, event, hint);
  if (hint == nullptr && list.Last()->position <= event->position) return nullptr;
  Event* place = nullptr;
  std::size_t walked = 0;
  if (hint != nullptr && WalkToPlace(list, event->position, hint, kNearHintWalk, place, walked)) return place;
  return placeIndex_.FindPlace(object_, event->position);
}

void EventEditScope::LinkIntoTrack(Event* event, Event* hint, bool keepPlace) {
  TrackEventList* track = event->GetTrack();
  if (track == nullptr) return;
  Event* before = nullptr;
  if (keepPlace) {
    // The event goes before `hint` in the object's list: on the track it
    // goes before the next of the track's events there, so that the two
    // lists keep one order also among events of equal position.
    for (Event* e = hint; e != nullptr; e = object_.events_.Next(e))
      if (e->GetTrack() == track && e->trackLink.IsLinked()) {
        before = e;
        break;
      }
  } else {
    const bool hintOnTrack = hint != nullptr && hint->GetTrack() == track && hint->trackLink.IsLinked();
    before = FindPlace(track->events, event, hintOnTrack ? hint : nullptr);
  }
  track->events.Insert(event, before);
  track->NoteListChanged(EventListStamp());
}

void EventEditScope::UnlinkFromTrack(Event* event) {
  TrackEventList* track = event->GetTrack();
  if (track == nullptr || !event->trackLink.IsLinked()) return;
  track->events.Remove(event);
  track->NoteListChanged(EventListStamp());
}

void EventEditScope::DeriveSoundLengths(Event* event) {
  auto* sound = static_cast<SoundEvent*>(event);
  const std::int32_t rate = object_.EffectiveSampleRate();
  if (!object_.IsTickBased()) {
    if (sound->flags & event_flags::kFollowsSound) sound->length = sound->sampleLength;
    else sound->sampleLength = sound->length;
    return;
  }
  if (sound->flags & event_flags::kFollowsSound) {
    sound->length =
        SubtractSaturated(object_.AddSampleLength(token_, sound->position, sound->sampleLength), sound->position);
  } else {
    const std::int64_t startUs = object_.ToMicroseconds(token_, sound->position);
    const std::int64_t endUs = object_.ToMicroseconds(token_, AddSaturated(sound->position, sound->length));
    sound->sampleLength = ScaleSaturated(SubtractSaturated(endUs, startUs), rate, 1000000);
  }
}

void EventEditScope::Insert(Event* event, Event* hint) {
  if (event->ownerLink.IsLinked()) Remove(event);
  if (hint == event) hint = nullptr;
  // A kept place is taken only where it keeps the list in position order
  // (the events around it may have moved among themselves since it was
  // taken); otherwise the place is searched from the hint.
  const bool keepPlace = keepOrder_ && FitsBefore(object_.events_, event, hint);
  if (event->IsSelected()) {
    ClearSelectionRange();
    ++object_.selectedCount_;
  }
  switch (event->Kind()) {
    case EventKind::Tempo:
      if (object_.IsTickBased()) tempoChanged_ = true;
      break;
    case EventKind::Sound:
      DeriveSoundLengths(event);
      [[fallthrough]];
    case EventKind::Seq:
      if (Sequence* source = SourceObject(event)) {
        source->sourceUsers_.PushBack(static_cast<SourceEvent*>(event));
        if (source->sourceUsers_.Count() == 2) source->SharedChanged.Emit();
      }
      [[fallthrough]];
    case EventKind::Param:
    case EventKind::SysEx:
      LinkIntoTrack(event, hint, keepPlace);
      break;
    default:
      break;
  }
  const bool moved = LinkIntoObject(event, hint, keepPlace);
  Notify(change_flags::kInserted, moved, event, true, false);
  if (event->IsNote()) NoteEdited();
}

void EventEditScope::Append(Event* event) {
  if (event->IsSelected()) ++object_.selectedCount_;
  if (event->IsTempo() && object_.IsTickBased()) tempoChanged_ = true;
  if (event->IsSource())
    if (Sequence* source = SourceObject(event)) {
      source->sourceUsers_.PushBack(static_cast<SourceEvent*>(event));
      if (source->sourceUsers_.Count() == 2) source->SharedChanged.Emit();
    }
  if (TrackEventList* track = event->GetTrack()) {
    track->events.PushBack(event);
    track->NoteListChanged(EventListStamp());
  }
  object_.events_.PushBack(event);
  object_.changeCounter_ = NextChangeStamp(object_.changeCounter_);
}

void EventEditScope::Remove(Event* event) {
  if (!event->ownerLink.IsLinked()) return;
  if (object_.currentEvent_ == event) SetCurrent(nullptr);
  if (event->IsSource() && event->playerCount != 0) StopEventPlayers(token_, event);
  if (event->IsSelected()) --object_.selectedCount_;
  placeIndex_.Clear();
  object_.events_.Remove(event);
  UnlinkFromTrack(event);
  bool moved = false;
  if (event->End() >= object_.endPosition_) {
    const std::int64_t end = ComputeEnd();
    if (end != object_.endPosition_) {
      object_.SetEndPosition(token_, end);
      moved = true;
    }
  }
  if (event->IsTempo()) tempoChanged_ = true;
  if (event->IsNote()) NoteEdited();
  if (event->IsSource()) {
    auto* user = static_cast<SourceEvent*>(event);
    Sequence* source = SourceObject(event);
    if (source != nullptr && user->userLink.IsLinked()) {
      source->sourceUsers_.Remove(user);
      if (source->sourceUsers_.Count() == 1) source->SharedChanged.Emit();
    }
  }
  Notify(change_flags::kRemoved, moved, event, true, false);
}

void EventEditScope::SetLength(Event* event, std::int64_t length, bool updateEnd) {
  if (object_.changeDepth_ > 0) {
    object_.changeFlags_ |= change_flags::kLengthChanging;
  } else {
    object_.changeScope_ = this;
    object_.changeEvent_ = event;
    object_.changeFlags_ = change_flags::kLengthChanging;
    object_.EventsChanged.Emit();
    object_.ForgetChangeEvent();
  }
  const std::int64_t oldEnd = event->position + event->length;
  const std::int64_t endPosition = object_.endPosition_;
  event->length = length;
  // A sound event whose length follows its frames takes its length back
  // from them: the end follows the length the event has in the end.
  const bool inArrangement = object_.GetType() == ObjectType::Arrangement;
  if (event->IsSound() && inArrangement) DeriveSoundLengths(event);
  bool moved = false;
  if (updateEnd && event->position + event->length > endPosition) {
    object_.SetEndPosition(token_, event->position + event->length);
    moved = true;
  }
  if (event->IsSeq() || (event->IsSound() && inArrangement))
    if (TrackEventList* track = event->GetTrack()) track->NoteListChanged(EventListStamp());
  if (oldEnd == endPosition && !moved && updateEnd) {
    const std::int64_t end = ComputeEnd();
    if (end != object_.endPosition_) {
      object_.SetEndPosition(token_, end);
      moved = true;
    }
  }
  if (event->playerCount != 0) {
    UpdateEventPlayers(token_, event);
    if (event->IsSource())
      if (EngineLink* engine = EngineLink::Instance()) engine->OnEventMoved(token_, event);
  }
  Notify(change_flags::kLengthChanged, moved, event, true, false);
  if (event->IsNote()) NoteEdited();
}

void EventEditScope::EventChanged(Event* event) {
  savedCounter_ = 0;  // the commit treats the object as changed
  if (event->playerCount != 0) UpdateEventPlayers(token_, event);
  switch (event->Kind()) {
    case EventKind::Param:
      if (TrackEventList* track = event->GetTrack()) track->NoteContentChanged(EventContentStamp());
      PostParameterEventValue(object_, *static_cast<const ParamEvent*>(event));
      break;
    case EventKind::SysEx:
    case EventKind::Seq:
    case EventKind::Sound:
      if (TrackEventList* track = event->GetTrack()) track->NoteContentChanged(EventContentStamp());
      break;
    default:
      break;
  }
  Notify(change_flags::kFieldsChanged, false, event, false, false);
}

void EventEditScope::RelinkSource(Event* event) {
  if (!event->IsSource()) return;
  auto* user = static_cast<SourceEvent*>(event);
  if (user->sourceId == 0) return;
  const auto id = static_cast<std::int32_t>(user->sourceId);
  DatabaseObject* found = event->IsSeq() ? static_cast<DatabaseObject*>(object_.FindSequenceById(id))
                                         : object_.FindSoundById(id);
  if (found != nullptr) event->SetSource(found);
}

void EventEditScope::Commit() {
  if (!active_) return;
  if (tempoChanged_ && object_.GetType() == ObjectType::Arrangement) object_.OnTempoEventsChanged(*this);
  if (object_.changeCounter_ != savedCounter_) {
    const std::uint32_t stamp = EventContentStamp();
    for (SourceEvent* user = object_.sourceUsers_.First(); user != nullptr; user = object_.sourceUsers_.Next(user))
      if (user->track != nullptr) user->track->NoteContentChanged(stamp);
    if (EngineLink* engine = EngineLink::Instance()) engine->NoteContentEdited();
  }
  if (object_.selectedCount_ > 0 && object_.currentEvent_ == nullptr)
    if (Event* pick = PickCurrentEvent()) SetCurrent(pick);
  active_ = false;
  placeIndex_.Clear();
}

std::int64_t EventEditScope::ComputeEnd() const {
  // Never before position 0, also when every event lies there.
  return std::max<std::int64_t>(0, EventsEnd(object_));
}

Event* EventEditScope::PickCurrentEvent() const {
  Event* visible = nullptr;
  Event* onHidden = nullptr;
  Event* marker = nullptr;
  Event* tempo = nullptr;
  std::int32_t remaining = object_.selectedCount_;
  for (Event* e = object_.events_.First(); e != nullptr && remaining > 0; e = object_.events_.Next(e)) {
    if (visible != nullptr && e->position > visible->position) break;
    if (!e->IsSelected()) continue;
    --remaining;
    if (e->HasTrack()) {
      const TrackEventList* t = e->GetTrack();
      if (t == nullptr) continue;
      if (!t->hidden) {
        if (visible == nullptr || t->displayIndex < visible->GetTrack()->displayIndex) visible = e;
      } else if (onHidden == nullptr || t->trackIndex < onHidden->GetTrack()->trackIndex) {
        onHidden = e;
      }
    } else if (e->Kind() == EventKind::Marker) {
      marker = e;
    } else if (e->IsTempo()) {
      tempo = e;
    }
  }
  if (visible != nullptr) return visible;
  if (onHidden != nullptr) return onHidden;
  return marker != nullptr ? marker : tempo;
}

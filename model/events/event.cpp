#include "model/events/event.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/messages/label_texts.h"
#include "model/objects/database_object.h"
#include "model/events/event_pool.h"
#include "model/events/track_event_list.h"

namespace {

wchar_t* DuplicateText(const wchar_t* text) {
  if (text == nullptr || text[0] == L'\0') return nullptr;
  const std::size_t n = std::wcslen(text);
  auto* copy = new wchar_t[n + 1];
  std::wmemcpy(copy, text, n + 1);
  return copy;
}

void ReplaceText(wchar_t*& field, const wchar_t* text) {
  wchar_t* copy = DuplicateText(text);
  delete[] field;
  field = copy;
}

void ClearHeader(Event* e, EventKind kind) {
  e->ownerLink = EventLink{};
  e->trackLink = EventLink{};
  e->kind = static_cast<std::uint8_t>(kind);
  e->flags = 0;
  e->playerCount = 0;
  e->bundle = 0;
  e->position = e->positionAdjust = e->length = e->lengthAdjust = 0;
}

template <class T>
T* Construct(EventPool* pool) {
  return ::new (pool->Allocate()) T();
}

DatabaseObject* TargetOf(const ObjectRef& ref) { return static_cast<DatabaseObject*>(ref.Get()); }

// Points a counted reference elsewhere, moving the use counts with it.
void MoveReference(ObjectRef& ref, DatabaseObject* target) {
  DatabaseObject* old = TargetOf(ref);
  if (old == target) return;
  if (old != nullptr) old->DropUse();
  ref.Set(target);
  if (target != nullptr) target->AddUse();
}

void ReleaseReference(ObjectRef& ref, bool dropUse) {
  if (DatabaseObject* target = TargetOf(ref); target != nullptr && dropUse) target->DropUse();
  ref.Reset();
}

}  // namespace

const wchar_t* EventKindName(std::uint8_t kind) noexcept {
  switch (static_cast<EventKind>(kind)) {
    case EventKind::Tempo: return kLabelTempo;
    case EventKind::Point: return kLabelPoint;
    case EventKind::Param: return kLabelParam;
    case EventKind::SysEx: return kLabelSysEx;
    case EventKind::Marker: return kLabelMarker;
    case EventKind::Note: return kLabelNote;
    case EventKind::Seq: return kLabelSeq;
    case EventKind::Sound: return kLabelSound;
  }
  return kLabelUnknown;
}

Event* CreateEvent(EventKind kind) {
  EventPool* pool = EventPool::ForKind(static_cast<std::uint8_t>(kind));
  if (pool == nullptr) return nullptr;
  Event* e = nullptr;
  switch (kind) {
    case EventKind::Tempo: {
      auto* t = Construct<TempoEvent>(pool);
      t->scaleNotes = -1;
      e = t;
      break;
    }
    case EventKind::Point: e = Construct<PointEvent>(pool); break;
    case EventKind::Param: e = Construct<ParamEvent>(pool); break;
    case EventKind::SysEx: e = Construct<SysExEvent>(pool); break;
    case EventKind::Marker: e = Construct<MarkerEvent>(pool); break;
    case EventKind::Note: {
      auto* n = Construct<NoteEvent>(pool);
      n->releaseVelocity = 64;
      e = n;
      break;
    }
    case EventKind::Seq: {
      auto* s = Construct<SourceEvent>(pool);
      s->stretch = 1.0;
      e = s;
      break;
    }
    case EventKind::Sound: {
      auto* s = Construct<SoundEvent>(pool);
      s->stretch = 1.0;
      e = s;
      break;
    }
  }
  ClearHeader(e, kind);
  return e;
}

bool Event::HasTrack() const noexcept {
  switch (Kind()) {
    case EventKind::Param:
    case EventKind::SysEx:
    case EventKind::Seq:
    case EventKind::Sound: return true;
    default: return false;
  }
}

TrackEventList* Event::GetTrack() const noexcept {
  switch (Kind()) {
    case EventKind::Param: return static_cast<const ParamEvent*>(this)->track;
    case EventKind::SysEx: return static_cast<const SysExEvent*>(this)->track;
    case EventKind::Seq:
    case EventKind::Sound: return static_cast<const SourceEvent*>(this)->track;
    default: return nullptr;
  }
}

void Event::SetTrack(TrackEventList* newTrack) noexcept {
  switch (Kind()) {
    case EventKind::Param: static_cast<ParamEvent*>(this)->track = newTrack; break;
    case EventKind::SysEx: static_cast<SysExEvent*>(this)->track = newTrack; break;
    case EventKind::Seq:
    case EventKind::Sound: static_cast<SourceEvent*>(this)->track = newTrack; break;
    default: break;
  }
}

DatabaseObject* Event::GetSource() const noexcept {
  return IsSource() ? static_cast<const SourceEvent*>(this)->Source() : nullptr;
}

void Event::Unlink() noexcept {
  trackLink.Unlink();
  ownerLink.Unlink();
}

void Event::Delete(Event* event, bool dropReference) {
  if (event == nullptr) return;
  switch (event->Kind()) {
    case EventKind::Tempo: delete[] static_cast<TempoEvent*>(event)->text; break;
    case EventKind::Marker: delete[] static_cast<MarkerEvent*>(event)->text; break;
    case EventKind::SysEx: delete[] static_cast<SysExEvent*>(event)->data; break;
    case EventKind::Param: {
      auto* p = static_cast<ParamEvent*>(event);
      ReleaseReference(p->parameter, dropReference);
      p->~ParamEvent();
      break;
    }
    case EventKind::Seq:
    case EventKind::Sound: {
      auto* s = static_cast<SourceEvent*>(event);
      delete[] s->name;
      ReleaseReference(s->source, dropReference);
      s->userLink.Unlink();
      if (event->IsSound()) static_cast<SoundEvent*>(event)->~SoundEvent();
      else s->~SourceEvent();
      break;
    }
    default: break;
  }
  event->Unlink();
  EventPool::ForKind(event->kind)->Free(event);
}

void SourceEvent::CopyFrom(const SourceEvent& event) {
  sourceOffset = event.sourceOffset;
  stretch = event.stretch;
  MoveReference(source, event.Source());
  sourceId = event.sourceId;
  track = event.track;
  name = DuplicateText(event.name);
}

void SoundEvent::CopyFrom(const SoundEvent& event) {
  SourceEvent::CopyFrom(event);
  sampleLength = event.sampleLength;
  gain = event.gain;
  pan = event.pan;
  std::memcpy(fadeInCurve, event.fadeInCurve, sizeof fadeInCurve);
  std::memcpy(fadeOutCurve, event.fadeOutCurve, sizeof fadeOutCurve);
  fadeIn = event.fadeIn;
  fadeOut = event.fadeOut;
}

Event* Event::Clone(const Event* event) {
  if (event == nullptr) return nullptr;
  Event* copy = CreateEvent(event->Kind());
  if (copy == nullptr) return nullptr;
  copy->flags = event->flags;
  copy->bundle = event->bundle;
  copy->position = event->position;
  copy->positionAdjust = event->positionAdjust;
  copy->length = event->length;
  copy->lengthAdjust = event->lengthAdjust;
  switch (event->Kind()) {
    case EventKind::Tempo: {
      auto* d = static_cast<TempoEvent*>(copy);
      const auto* s = static_cast<const TempoEvent*>(event);
      d->tempo = s->tempo;
      d->numerator = s->numerator;
      d->denominatorShift = s->denominatorShift;
      d->scaleRoot = s->scaleRoot;
      d->scaleNotes = s->scaleNotes;
      d->text = DuplicateText(s->text);
      break;
    }
    case EventKind::Point: {
      auto* d = static_cast<PointEvent*>(copy);
      const auto* s = static_cast<const PointEvent*>(event);
      d->value = s->value;
      d->handleAngle = s->handleAngle;
      d->outHandle = s->outHandle;
      d->inHandle = s->inHandle;
      break;
    }
    case EventKind::Param: {
      auto* d = static_cast<ParamEvent*>(copy);
      const auto* s = static_cast<const ParamEvent*>(event);
      d->value = s->value;
      MoveReference(d->parameter, s->GetParameter());
      d->track = s->track;
      break;
    }
    case EventKind::SysEx: {
      auto* d = static_cast<SysExEvent*>(copy);
      const auto* s = static_cast<const SysExEvent*>(event);
      d->SetData(s->data, s->size);
      d->track = s->track;
      break;
    }
    case EventKind::Marker:
      static_cast<MarkerEvent*>(copy)->text = DuplicateText(static_cast<const MarkerEvent*>(event)->text);
      break;
    case EventKind::Note: {
      auto* d = static_cast<NoteEvent*>(copy);
      const auto* s = static_cast<const NoteEvent*>(event);
      d->note = s->note;
      d->velocity = s->velocity;
      d->releaseVelocity = s->releaseVelocity;
      break;
    }
    case EventKind::Seq:
      static_cast<SourceEvent*>(copy)->CopyFrom(*static_cast<const SourceEvent*>(event));
      break;
    case EventKind::Sound:
      static_cast<SoundEvent*>(copy)->CopyFrom(*static_cast<const SoundEvent*>(event));
      break;
  }
  return copy;
}

Event* Event::CloneWithoutBundle(const Event* event) {
  Event* copy = Clone(event);
  if (copy != nullptr) copy->bundle = 0;
  return copy;
}

void Event::SetText(const wchar_t* text) {
  if (Kind() == EventKind::Tempo) ReplaceText(static_cast<TempoEvent*>(this)->text, text);
  else if (Kind() == EventKind::Marker) ReplaceText(static_cast<MarkerEvent*>(this)->text, text);
}

void Event::SetSource(DatabaseObject* target) {
  if (!IsSource()) return;
  auto* s = static_cast<SourceEvent*>(this);
  MoveReference(s->source, target);
  s->sourceId = 0;
}

void TempoEvent::Set(std::int64_t at, std::uint8_t num, std::uint32_t denominator, std::uint32_t newTempo) {
  position = at;
  positionAdjust = 0;
  numerator = num;
  std::uint8_t shift = 0;
  for (std::uint32_t d = denominator & 0xFFu; d > 1; d >>= 1) ++shift;
  denominatorShift = shift;  // at most 7 for a byte
  tempo = newTempo;
  scaleNotes = -1;
  scaleRoot = 0;
  delete[] text;
  text = nullptr;
}

std::uint32_t TempoEvent::Denominator() const noexcept {
  return 1u << (denominatorShift > kMaxDenominatorShift ? kMaxDenominatorShift : denominatorShift);
}

void PointEvent::InitInPlace() noexcept {
  ownerLink = EventLink{};
  trackLink = EventLink{};
  flags = 0;
  playerCount = 0;
  bundle = 0;
  kind = static_cast<std::uint8_t>(EventKind::Point);
}

void ParamEvent::Set(std::int64_t at, std::int32_t newValue, DatabaseObject* newParameter,
                     TrackEventList* newTrack) {
  position = at;
  positionAdjust = 0;
  value = newValue;
  MoveReference(parameter, newParameter);
  track = newTrack;
}

void ParamEvent::SetParameter(DatabaseObject* newParameter) { MoveReference(parameter, newParameter); }

DatabaseObject* ParamEvent::GetParameter() const noexcept { return TargetOf(parameter); }

DatabaseObject* SourceEvent::Source() const noexcept { return TargetOf(source); }

void SysExEvent::SetData(const std::uint8_t* bytes, std::uint32_t count) {
  std::uint8_t* copy = nullptr;
  if (bytes != nullptr && count > 0) {
    copy = new std::uint8_t[count];
    std::memcpy(copy, bytes, count);
  } else {
    count = 0;
  }
  delete[] data;
  data = copy;
  size = count;
}

void NoteEvent::Free(NoteEvent* record) noexcept { EventPool::ForKind(record->kind)->Free(record); }

void SourceEvent::Set(std::int64_t at, std::int64_t newLength, std::int64_t offset, double newStretch,
                      DatabaseObject* newSource, TrackEventList* newTrack) {
  position = at;
  length = newLength;
  positionAdjust = lengthAdjust = 0;
  sourceOffset = offset;
  stretch = newStretch;
  if (!(newStretch == 1.0)) flags |= event_flags::kStretched;  // NaN counts as stretched
  else flags &= ~event_flags::kStretched;
  MoveReference(source, newSource);
  sourceId = 0;
  track = newTrack;
}

void SourceEvent::DetachSource(std::uint32_t id) {
  ReleaseReference(source, true);
  sourceId = id;
}

void SourceEvent::SetName(const wchar_t* text) { ReplaceText(name, text); }

void SoundEvent::Init(std::int64_t at, std::int64_t newLength, std::int64_t offset, DatabaseObject* newSource,
                      TrackEventList* newTrack) {
  Set(at, newLength, offset, 1.0, newSource, newTrack);
  flags &= ~(event_flags::kStretched | event_flags::kFollowsSound);
  gain = 0;
  pan = 0;
  fadeInCurve[0] = fadeInCurve[1] = fadeOutCurve[0] = fadeOutCurve[1] = 0;
  fadeIn = fadeOut = 0;
}

void SoundEvent::InitFromSampleLength(std::int64_t at, std::int64_t samples, DatabaseObject* newSource,
                                      TrackEventList* newTrack) {
  Init(at, 0, 0, newSource, newTrack);
  sampleLength = samples;
  flags |= event_flags::kFollowsSound;
}

void TrackEventList::NoteListChanged(std::uint32_t globalStamp) {
  if (eventListStamp == globalStamp) return;
  eventListStamp = globalStamp;
  EventListChanged.Emit();
}

void TrackEventList::NoteContentChanged(std::uint32_t globalStamp) {
  if (eventContentStamp == globalStamp) return;
  eventContentStamp = globalStamp;
  EventContentChanged.Emit();
}

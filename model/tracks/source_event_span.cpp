#include "model/tracks/source_event_span.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/events/track_event_list.h"

bool IsSourceEventOfKind(const Event& event, SequenceKind kind) {
  if (kind == SequenceKind::Sound) return event.IsSound();
  if (!event.IsSeq()) return false;
  const DatabaseObject* source = event.GetSource();
  return source != nullptr && source->IsSequence() && static_cast<const Sequence*>(source)->GetKind() == kind;
}

SourceEventSpan FindSourceEventSpan(const TrackEventList& track, std::int64_t start, std::int64_t end,
                                    std::int64_t position, SequenceKind kind) {
  start = std::min(start, position);
  end = std::max(end, position);
  SourceEventSpan span;
  const Event* later = nullptr;
  for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) {
    if (!IsSourceEventOfKind(*e, kind)) continue;
    auto* source = static_cast<SourceEvent*>(e);
    if (e->position <= position && position < e->End()) {
      span.containing = source;
      return span;
    }
    if (e->End() <= position && (span.earlier == nullptr || e->End() >= span.earlier->End())) span.earlier = source;
    if (e->position > position && later == nullptr) later = e;
  }
  span.start = start;
  span.end = end;
  if (span.earlier != nullptr) span.start = std::max(start, span.earlier->End());
  if (later != nullptr) span.end = std::min(end, later->position);
  if (span.earlier != nullptr && span.earlier->End() > start) {
    const DatabaseObject* played = span.earlier->Source();
    span.extendEarlier = played != nullptr && played->GetUseCount() <= 1;
  }
  return span;
}

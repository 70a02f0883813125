#pragma once
// Where a track can take a new source event (a Seq event playing a
// sequence of a kind, or for the sound kind a Sound event) that covers a
// position: the event of the kind already there, or the free span between
// its neighbours of the same kind and whether the earlier neighbour may
// simply grow into it.

#include <cstdint>

#include "model/sequences/sequence.h"

struct SourceEvent;
class TrackEventList;

struct SourceEventSpan {
  SourceEvent* containing = nullptr;  // contains the position
  SourceEvent* earlier = nullptr;     // the latest one ending at or before the position
  std::int64_t start = 0, end = 0;    // the free span
  // The earlier event reaches into the requested span and plays a source
  // no other event uses: lengthening it to the span's end serves.
  bool extendEarlier = false;

  bool Empty() const noexcept { return end <= start; }
};

// Whether event is a source event of the kind: a Sound event for the sound
// kind, else a Seq event whose sequence has the kind.
bool IsSourceEventOfKind(const Event& event, SequenceKind kind);

// The requested span [start, end) is first widened to include position.
SourceEventSpan FindSourceEventSpan(const TrackEventList& track, std::int64_t start, std::int64_t end,
                                    std::int64_t position, SequenceKind kind);

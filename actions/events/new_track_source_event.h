#pragma once
// Finds or makes the Seq event of a track that plays a sequence of a kind
// (for the sound kind, the Sound event) covering a position, so that the
// pen, recording and paste code always have an event to write into.
//
// An event of the kind that contains the position is returned as it is.
// Otherwise the event covers the free span around the position (the
// requested span, widened to the position and narrowed to the neighbours
// of the kind): the earlier neighbour grows into it when it reaches into
// the requested span and plays a source no other event uses, else a new
// source under the arrangement and a selected event playing it are made.
// Each change is an undo step: appended to `action` when one is given,
// else pushed into the arrangement's history.

#include <cstdint>

#include "core/project_lock.h"
#include "model/sequences/sequence.h"

class CompoundAction;
class Track;
struct SourceEvent;

// None when nothing covers the position and existingOnly is set, when the
// free span is empty, for a track outside an arrangement, and for the sound
// kind when no device mapping plays the track.
SourceEvent* NewTrackSourceEvent(LockToken& token, CompoundAction* action, std::int64_t start, std::int64_t end,
                               std::int64_t position, bool existingOnly, SequenceKind kind, Track& track);

#pragma once
// The takes of a composite event: the sequence or sound events on the child
// tracks of its composite track that cover its start and play a source of
// its kind, the one it plays, and the undoable choice of another one,
// carried over by name to the other selected composite events.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"

class Arrangement;
struct SourceEvent;

// The takes in child order, each track's in time order; none unless the
// event lies on a composite track and has a source.
void CollectTakeEvents(LockToken& token, const SourceEvent& composite, std::vector<SourceEvent*>& takes);

// The event's own name, else its source's.
std::wstring TakeName(const SourceEvent& take);

// Whether the composite event plays the take: the same source, at the
// composite's start at the take's source position there.
bool IsCurrentTake(LockToken& token, const Arrangement& arrangement, const SourceEvent& composite,
                   const SourceEvent& take);

// Makes the take at the index the composite event's take in one
// "Set composite take" step, and the take of the same name in every other
// selected composite event's takes; true when anything changed.
bool SetCompositeTake(LockToken& token, Arrangement& arrangement, SourceEvent& composite, std::size_t index,
                      const std::vector<SourceEvent*>& takes);

// Steps the composite event on to the next take that changes something,
// once round the list at most; without a current take to the first.
void SelectNextTake(LockToken& token, Arrangement& arrangement, SourceEvent& composite);

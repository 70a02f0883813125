#pragma once
// Cutting an event at a point of its owner's time axis: the point's
// position inside the event's source, and the head (up to the point) and
// tail (from a point on) pieces of Seq and Sound events. A Sound event
// whose length follows its source length splits that source length; the
// list insertion derives its length again.

#include <cstdint>

#include "core/project_lock.h"

struct Event;
class Sequence;

// The source position that plays at owner position p; 0 without source.
std::int64_t SourcePositionAt(LockToken& token, const Sequence& owner, const Event& event, std::int64_t p);

// Makes a piece a head that ends at `cut`, given the source position there.
void MakeHead(Event& piece, std::int64_t cut, std::int64_t sourceAtCut);
// Makes a piece a tail that starts at `start` and plays from the source
// position `sourceFrom`, having lost `removed` of its length in front.
void MakeTail(Event& piece, std::int64_t start, std::int64_t removed, std::int64_t sourceFrom);

bool FollowsSourceLength(const Event& event) noexcept;

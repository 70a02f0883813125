#pragma once
// Before an arrangement starts playing, the sample blocks of the sounds it
// plays in its first two seconds are read back from their files, so that
// the first blocks the players feed are in memory.

#include <cstdint>

#include "core/project_lock.h"

class SampleBlockCache;
class Sequence;

// Queues for the cache worker every spilled block that a sound event of
// the arrangement needs between `start` and two seconds later (in the
// arrangement's time), then wakes the worker. The worker takes nothing from
// the queue while it is being filled.
void PreloadPlayStart(LockToken& token, SampleBlockCache& cache, const Sequence& arrangement, std::int64_t start);

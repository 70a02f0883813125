#pragma once
// Two process-wide change counters, both advanced to (n + 1) | 1 at every
// EventEditScope::Begin. Tracks copy them when told of a change, so each
// track is told at most once per scope; caches built from a track's events
// compare them.

#include <cstdint>

std::uint32_t EventListStamp() noexcept;
std::uint32_t EventContentStamp() noexcept;
void AdvanceEventStamps() noexcept;

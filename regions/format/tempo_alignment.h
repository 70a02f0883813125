#pragma once
// Aligning the grid to the cursor by the tempo: the tempo event before the
// cursor gets the tempo at which the grid line nearest to the cursor falls
// where the cursor stood in real time, and the edit cursor moves to that
// line; with stretching, the events up to the next tempo change (and the
// sequences they play) are stretched to keep their real-time places. One
// undo step either way.

#include <cstdint>
#include <string_view>

#include "core/project_lock.h"

class Arrangement;
class Sequence;
struct TempoEvent;

// The tempo (1/10000 bpm) that makes the ticks from the tempo event to the
// grid line last as long as those to the cursor did at the old tempo;
// 0 when there is none: the line not after the event, the cursor not after
// it, or a result out of range or not positive.
std::uint32_t AlignedTempoValue(std::int64_t eventPosition, std::uint32_t tempo, std::int64_t cursor,
                                std::int64_t gridLine);

// What an alignment at the cursor would do: the tempo event it changes (the
// last one before the cursor with a tempo), the grid line and the new
// tempo. No event when there is nothing to do.
struct TempoAlignment {
  TempoEvent* event = nullptr;
  std::int64_t gridLine = 0;
  std::uint32_t tempo = 0;
};
TempoAlignment PlanTempoAlignment(const Sequence& object, std::int64_t cursor, int gridCode);

// Performs the alignment as one named step of the arrangement's history
// (tick-based arrangements only); the edit cursor then stands on the grid
// line. False when nothing was done.
bool AlignTempoToGrid(LockToken& token, Arrangement& arrangement, std::int64_t cursor, int gridCode, bool stretch,
                      std::wstring_view undoName);

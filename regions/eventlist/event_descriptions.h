#pragma once
// The texts of the Event List's rows, apart from drawing them: how a
// position splits into bar, step, division and percent cells, and the
// one-line description of each event kind. Every text is written into the
// caller's fixed buffer and cut to fit.

#include <cstddef>
#include <cstdint>

#include "core/project_lock.h"

class Arrangement;
struct Event;
struct ParamEvent;
struct PointEvent;
struct SysExEvent;
struct SourceEvent;

// The rows' text buffers hold this many characters.
inline constexpr std::size_t kDescriptionCapacity = 512;

// The grid's division: 1 << (the grid code's low four bits) taken as an
// 8-bit number; a code whose division does not fit 8 bits counts a bar.
int GridDivision(std::int32_t gridCode) noexcept;

// A position (or length) in bars and grid steps. Without an arrangement
// the bar is a whole note from 0.
struct PositionCells {
  std::int32_t bar = 0;
  std::int32_t step = 0;
  std::int32_t division = 1;
  std::int32_t percent = 0;
  // The value lies exactly on a step.
  bool onStep = true;
};
// A position counts bars and steps from 1, a length from 0.
PositionCells SplitPosition(const Arrangement* bars, std::int64_t value, int division, bool isLength);

// The marker of the percentage bar: pct 0..100 across the right half of a
// box of the given width, at least one pixel.
std::int32_t PercentBarMarkerWidth(std::int32_t boxWidth, std::int32_t percent) noexcept;

// The cells of a SysEx row: the format name with the size label, the byte
// count, and the first bytes as a list.
struct SysExTexts {
  wchar_t heading[kDescriptionCapacity] = {};
  wchar_t bytes[kDescriptionCapacity] = {};
  bool empty = true;
};
void DescribeSysEx(const SysExEvent& event, SysExTexts& texts);

// The description cell of the kinds whose description is one text (Tempo,
// Point, Param, Marker, Seq, Sound); nothing for the others. Seq offsets
// split by the bars and the division as positions do. Under the shared
// project lock.
void DescribeEventText(LockToken& token, const Event& event, const Arrangement* bars, bool tickBased,
                       std::int32_t sampleRate, int division, wchar_t* buffer, std::size_t capacity);
// "%.2f%%" of the point's value as a percentage of unity.
void DescribePointValue(const PointEvent& event, wchar_t* buffer, std::size_t capacity);

/*
 * Splits a musical position into bar, unit and percentage by integer arithmetic, using the bar
 * grid of the signature segment it lies in.
 */
#include "regions/toolbar/position_parts.h"

#include "model/arrangement/arrangement.h"
#include "model/timeline/tempo_map.h"

namespace {

constexpr std::int64_t kWholeNote = 65536;

struct BarGrid {
  std::int64_t start = 0;
  std::int64_t length = kWholeNote;
  std::int64_t index = 0;
  int denominator = 4;
};

// An entry without a positive bar length is ignored, so the 4/4 default remains and the division
// by the length stays valid.
BarGrid BarGridAt(const Arrangement* arrangement, std::int64_t position) {
  BarGrid grid;
  const SignatureEntry* entry = arrangement != nullptr ? arrangement->FindSignatureSegment(position) : nullptr;
  if (entry != nullptr && entry->barLength > 0) {
    grid.start = entry->start;
    grid.length = entry->barLength;
    grid.index = entry->barIndex;
    grid.denominator = entry->denominator;
  }
  return grid;
}

}  // namespace

// For a 3/4 segment starting at 131072 with bar index 2 and bars of 49152, position 196608 is
// 65536 in: one full bar and 16384 over. That gives bar 4, unit 2, 0 percent, on the unit.
PositionParts DecomposePosition(const Arrangement* arrangement, std::int64_t position, int unitsPerWhole) {
  const BarGrid grid = BarGridAt(arrangement, position);
  const std::int64_t offset = position - grid.start;
  const std::int64_t bars = offset / grid.length;
  const std::int64_t rest = offset - grid.length * bars;
  const std::int64_t unitLength = kWholeNote / (unitsPerWhole > 0 ? unitsPerWhole : 1);
  PositionParts parts;
  parts.bar = grid.index + 1 + bars;
  parts.unit = rest / unitLength + 1;
  parts.percent = static_cast<int>((rest % unitLength) * 100 / unitLength);
  parts.onUnit = rest % unitLength == 0;
  return parts;
}

int SignatureUnitsPerWhole(const Arrangement* arrangement, std::int64_t position) {
  return BarGridAt(arrangement, position).denominator;
}

// Code 7 gives 128, while code 8 shifts to 256, which the mask turns into 0.
int GridUnitsPerWhole(std::int32_t gridCode) { return (1 << (gridCode & 0xF)) & 255; }

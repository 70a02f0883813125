#pragma once
// What the toolbar's position readouts draw, worked out apart from any
// painting: background fills and 1-pixel rules by readout shade, and text
// cells with their alignment and whether they show faded. A readout lower
// than twice the font height shows its values side by side on one line;
// a higher one stacks them on two lines.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/geometry/rect.h"
#include "regions/toolbar/position_parts.h"

struct ReadoutCell {
  Rect area;
  std::wstring text;
  std::uint32_t align = 0;  // TextAlignFlags
  bool faded = false;
  // Drawn over what lies below it on a fill of this readout shade (0: the
  // text alone).
  int opaqueShade = 0;
};

struct ReadoutFill {
  Rect area;
  int shade = 5;  // 1..5 of the readouts' shade set
};

struct ReadoutLayout {
  std::vector<ReadoutFill> fills;  // backgrounds first, then the rules
  std::vector<ReadoutCell> cells;
};

// The widths of "99999", "999" (or "99"), "/999" and "99%" in the text font.
struct ReadoutWidths {
  int bar = 0;
  int unit = 0;
  int denominator = 0;
  int percent = 0;
};

// One value in musical time (parts) or in clock time (hundredths of a
// second, with the sample position for the mouse readout's second line).
struct ReadoutValue {
  bool tickBased = true;
  PositionParts parts;
  std::int64_t hundredths = 0;
  std::int64_t samples = 0;
  bool faded = false;
};

inline bool IsTwoLineReadout(int height, int fontHeight) { return height >= 2 * fontHeight; }

// "0:00:00.00" and the like.
std::wstring HundredthsText(std::int64_t hundredths);

// The mouse-cursor readout; `pointer` is null while no pointer time is
// shown. `gridUnits` is the grid's note value.
ReadoutLayout MouseReadoutLayout(PixelSize size, int fontHeight, const ReadoutWidths& widths,
                                 const ReadoutValue* pointer, int gridUnits);

// The segment, loop or punch readout: `inUse` darkens it; start and end
// are left out when null (no object, or a negative position).
ReadoutLayout RangeReadoutLayout(PixelSize size, int fontHeight, const ReadoutWidths& widths, bool inUse,
                                 bool hasObject, const ReadoutValue* start, const ReadoutValue* end);

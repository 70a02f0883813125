#pragma once
// A position of musical time as the toolbar's readouts show it: the bar
// (counted through the time-signature changes of an arrangement), the unit
// within the bar, and how far into that unit as a percentage.

#include <cstdint>

class Arrangement;

struct PositionParts {
  std::int64_t bar = 1;
  std::int64_t unit = 1;
  int percent = 0;
  bool onUnit = true;
};

// Units of `unitsPerWhole` to a whole note; an invalid count (0 or less)
// counts whole notes. Without an arrangement bars are 4/4 from 0.
PositionParts DecomposePosition(const Arrangement* arrangement, std::int64_t position, int unitsPerWhole);
// The units per whole note of the signature in force at the position.
int SignatureUnitsPerWhole(const Arrangement* arrangement, std::int64_t position);
// The grid's note value (1, 2, 4 … 128) of an editor grid code; 0 for
// codes that name none.
int GridUnitsPerWhole(std::int32_t gridCode);

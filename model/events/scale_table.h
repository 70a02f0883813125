#pragma once
// The 22 scales that tempo events and the editors' scale commands offer:
// the text of the scale list, the short name used in scale names and the
// base key mask (12 bits, bit 0 the root). Start-up fills the table of
// every scale's key mask at each of the twelve roots, the base mask
// rotated left by the root within 12 bits.

#include <cstdint>

namespace scale_table {

inline constexpr int kScales = 22;
inline constexpr int kRoots = 12;
inline constexpr int kNoScale = 0;
inline constexpr int kCustomScale = 1;

struct Scale {
  const wchar_t* listText;
  const wchar_t* shortName;
  std::uint16_t baseMask;
};

// The scale of that row (0..21).
const Scale& ScaleAt(int row) noexcept;
// "C", "Db", ... "B" for roots 0..11.
const wchar_t* RootName(int root) noexcept;

// Fills the table of key masks (start-up, before any window is made).
void Fill() noexcept;
// The filled key mask of the scale at the root; 0 for a row or root out
// of range.
std::uint16_t KeyMask(int row, int root) noexcept;

}  // namespace scale_table

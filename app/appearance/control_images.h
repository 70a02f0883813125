#pragma once
// The small control images of the program, in eighteen slots: check and
// radio marks tinted in three colours (slots 0-11), two ring masks (12, 13)
// and four disc indicators (14-17). GUI thread only.
//
// Mark slots, per colour k (0, 1, 2) at 4k: 9 x 9 normal, 9 x 9 lighter,
// 13 x 13 normal, 13 x 13 lighter.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"

// The built-in mark body and its highlight (RCDATA, PNG).
inline constexpr std::uint32_t kImageMarkBody = 631;
inline constexpr std::uint32_t kImageMarkOverlay = 632;

class ControlImages {
 public:
  static constexpr int kSlotCount = 18;
  static constexpr int kFirstRingMask = 12;
  static constexpr int kFirstDisc = 14;

  // The marks from the built-in images when they do not exist yet or one of
  // the tints changed; the ring masks once; the discs every time.
  void Rebuild(const std::array<ColorValue, 3>& tints, ColorValue firstDisc, ColorValue secondDisc);
  // The marks from a body and an overlay of any size (both 32-bit), tinted
  // with the three colours. The pictures are scaled in place.
  void TintMarks(Bitmap& body, Bitmap& overlay, const std::array<ColorValue, 3>& tints);
  void BuildRingMasks();
  void BuildDiscs(ColorValue firstDisc, ColorValue secondDisc);

  Bitmap& Slot(int index) { return slots_[static_cast<std::size_t>(index)]; }

 private:
  std::array<Bitmap, kSlotCount> slots_;
  std::array<ColorValue, 3> tintedWith_{};
};

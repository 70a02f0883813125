#pragma once
// The soft shadow around the face of a drop-down tab: two bitmaps (normal
// and pressed) of the face size grown by the frame margins of the side at
// which the face touches its panel. Only tabs on the bottom side (8) cast a
// shadow; the others stay transparent. Built once by the image registry and
// shared through reference counts.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/images/shared_image_cache.h"

class Painter;

struct FrameImage : SharedImageEntry {
  // Left margin, top margin, extra width and extra height.
  using Margins = std::array<std::int32_t, 4>;

  PixelSize size;        // the face
  std::int32_t side = 0;  // 1, 2, 4 or 8
  Margins margins{};
  Bitmap normal;
  Bitmap pressed;

  // The margins (left, top, right, bottom) that a face touching its panel
  // at the side is grown by; all 0 for a value that is no side.
  static std::array<std::int32_t, 4> SideMargins(std::int32_t side);
  // The margins of a side as the image keeps them; false for a value that
  // is no side.
  static bool MarginsOf(std::int32_t side, Margins& margins);
  // Writes the shadow's alphas (black) into a cleared side-8 bitmap whose
  // face sits at (4, 3): the normal shadow, or the tighter pressed one.
  static void PaintShadow(Bitmap& bitmap, bool normalState);

  // The pressed or normal bitmap with the face at the origin, clipped.
  void Draw(Painter& painter, Point faceOrigin, bool pressedState, const Rect& clip);
};

#pragma once
// A face of a button, knob or tab computed from one colour, a size and a
// shape kind, with its soft drop shadow, a lighter highlighted variant and,
// for the glossy kinds, a gloss overlay. Built once by the image registry,
// shared through reference counts and drawn as plain alpha blits.

#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/images/shared_image_cache.h"

class Painter;

// Shape kinds: 0..6 diagonal gradients (rounded: 0 all corners, 1 the left
// two, 2 the right two, 3 the top two, 4 the bottom two, 5 none, 6 none with
// the off-diagonal corners swapped); 7 a glossy face with rounded corners,
// 8..10 glossy faces with darkened edges.
inline constexpr std::int32_t kFirstGlossyKind = 7;

struct GeneratedImage : SharedImageEntry {
  // The bitmaps are 8 pixels wider and higher than the face: the face sits
  // at (4, 4) over its shadow.
  static constexpr int kShadowMargin = 4;

  PixelSize size;
  std::int32_t kind = 0;
  ColorValue color = 0;  // resolved, never a palette reference
  std::int32_t roundness = 0;  // corner size in percent
  Bitmap normal;
  Bitmap highlighted;
  Bitmap overlay;  // the face's size, glossy kinds only

  // Computes the three bitmaps (premultiplied) from the key.
  void Build();

  // The normal (which 0) or highlighted (which 1) bitmap, its face at the
  // origin, clipped to clip and the face grown by the shadow margin.
  void Draw(Painter& painter, Point faceOrigin, int which, const Rect& clip);
  void DrawAlpha(Painter& painter, Point faceOrigin, int which, std::uint8_t alpha, const Rect& clip);
  // The gloss overlay at the face origin, when there is one.
  void DrawOverlay(Painter& painter, Point faceOrigin, std::uint8_t alpha, const Rect& clip);
};

// The face alone (straight alpha, not premultiplied) of a kind in a colour.
Bitmap BuildFace(PixelSize size, std::int32_t kind, ColorValue color, std::int32_t roundness);

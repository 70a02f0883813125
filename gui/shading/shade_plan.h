#pragma once
// The strips and pixels of the toolkit's depth shades: drop shadows outside
// a rectangle, pressed-in shadows inside it and thin edge lines, for any
// subset of its four sides and clipped to a clip rectangle. A plan lists
// what to darken, each piece with the alpha of a black fill; the shading
// routines draw it through a Painter, black and blended or tinted and opaque.

#include <array>
#include <cstdint>

#include "gui/geometry/rect.h"

// The sides of a rectangle, as bits.
enum ShadeSides : std::int32_t {
  kShadeLeft = 1,
  kShadeTop = 2,
  kShadeRight = 4,
  kShadeBottom = 8,
  kShadeAllSides = 15,
};

enum class ShadeStyle {
  kDropShadow,       // outside, 3 to 4 pixels deep, corner pixels
  kSmallDropShadow,  // outside, 1 to 3 pixels deep, corner pixels
  kOuterShade,       // one-pixel lines outside, a three-row shade below
  kOuterEdgeShade,   // one-pixel lines outside
  kDeepSoftShadow,   // inside, 2 to 4 pixels deep
  kSoftShadow,       // inside, 1 to 3 pixels deep
  kEdgeShade,        // one-pixel lines inside
};

struct ShadePiece {
  Rect rect;
  std::uint8_t alpha = 0;
};

struct ShadePlan {
  static constexpr int kCapacity = 48;
  std::array<ShadePiece, kCapacity> pieces{};
  int count = 0;

  const ShadePiece* begin() const { return pieces.data(); }
  const ShadePiece* end() const { return pieces.data() + count; }
};

// The pieces of a shade in drawing order, each cut to the clip (empty ones
// left out). Inside shades give nothing when the rectangle misses the clip.
// With tintedCrossings (for opaque drawing), an inside shade ends with the
// pixels where lines of two sides cross, at their combined alpha, where they
// lie in both the rectangle and the clip.
ShadePlan PlanShade(ShadeStyle style, std::int32_t sides, const Rect& rect, const Rect& clip,
                    bool tintedCrossings = false);

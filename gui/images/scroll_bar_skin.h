#pragma once
// The look and the geometry of the toolkit's scroll bars: a rounded track
// with its shadow, two end buttons whose inner ends are hollowed to fit the
// thumb's rounded end, and a pill-shaped thumb whose length follows the
// visible share of the content. Built once per orientation, style,
// thickness and colour by the image registry and shared through reference
// counts; immutable afterwards.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/images/shared_image_cache.h"

class Painter;

// The parts of a scroll bar, as bits.
enum ScrollBarPart : std::int32_t {
  kScrollFirstButton = 1,
  kScrollSecondButton = 2,
  kScrollTrackBefore = 4,
  kScrollTrackAfter = 8,
  kScrollThumb = 16,
};

struct ScrollBarSkin : SharedImageEntry {
  // Every shadowed bitmap is its shape grown by 3 on the left, right and top
  // and 4 at the bottom, with the shape at (3, 3).
  static constexpr int kMarginLeft = 3;
  static constexpr int kMarginTop = 3;
  static constexpr int kExtraWidth = 6;
  static constexpr int kExtraHeight = 7;

  ScrollBarSkin() = default;
  ScrollBarSkin(bool vertical, bool squareEnds, bool arrows, std::int32_t thickness, ColorValue color);

  bool vertical = false;
  bool squareEnds = false;  // of the track; the thumb is always round
  bool arrows = false;      // the registry's arrow images on the buttons
  std::int32_t thickness = 0;
  ColorValue color = 0;  // resolved
  PixelSize buttonSize;
  Bitmap track;
  std::array<Bitmap, 2> thumb;  // normal, highlighted
  std::array<Bitmap, 2> firstButton;
  std::array<Bitmap, 2> secondButton;
  Bitmap firstButtonShadow;
  Bitmap secondButtonShadow;

  // The length of a button along the bar.
  std::int32_t ButtonLength() const { return (thickness + 1) / 2 + thickness; }

  void Build();

  // The whole bar over bar (the widget rectangle without the margins);
  // highlighted holds the parts drawn lighter (buttons and thumb).
  void Draw(Painter& painter, const Rect& bar, std::int64_t range, std::int64_t page, std::int64_t offset,
            std::int32_t highlighted, const Rect& clip);
  Rect ThumbRect(const Rect& bar, std::int64_t range, std::int64_t page, std::int64_t offset) const;
  // The part under the point, or 0 outside the bar.
  std::int32_t HitTest(const Rect& bar, Point point, std::int64_t range, std::int64_t page, std::int64_t offset);
};

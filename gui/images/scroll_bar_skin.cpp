/*
 * Paints the bitmaps of a scroll bar once and works out where its parts lie. Build draws
 * horizontal pills, cuts the buttons out of them, transposes the pieces for a vertical bar and
 * adds the shadows; shapes keep straight alpha until the last step, which premultiplies them.
 * ThumbRect turns range, page and offset into the thumb's rectangle. HitTest combines that
 * rectangle with the alpha of the finished buttons, so it needs Build to have run.
 */
#include "gui/images/scroll_bar_skin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/generated_pixels.h"

namespace {

constexpr int kTrackLightness = -20;
constexpr int kHighlightedLightness = 15;
constexpr std::uint8_t kShadowStrength = 128;
constexpr std::uint8_t kButtonHitAlpha = 20;

// A horizontal pill t high: 5 lighter at the top edge, 5 darker at the
// bottom, half discs at the ends when rounded.
Bitmap HorizontalPill(int t, ColorValue color, bool rounded) {
  Bitmap pill;
  // The part between the half discs is at least 64 wide, because drawing repeats it along the bar.
  // A thickness of 16 gives 16 + 64 = 80 columns, and 40 gives 40 + 80 = 120.
  pill.Create({t + std::max(64, 2 * t), t}, 32, true);
  if (pill.IsEmpty()) return pill;
  const double d = (t - 1) / 2.0;
  std::vector<ColorValue> rows(static_cast<std::size_t>(t), AdjustColorLightness(color, 0));
  // For t = 16, d is 7.5: row 0 gets step 5, row 4 gets floor(5 * 3.5 / 7.5) = 2 and row 7 gets 0,
  // mirrored with the opposite sign in the lower half. With t = 1, d is 0, but the loop does not
  // run and nothing is divided by it.
  for (int j = 0; j < t / 2; ++j) {
    const int step = static_cast<int>(std::floor(5.0 * (d - j) / d));
    rows[static_cast<std::size_t>(j)] = AdjustColorLightness(color, step);
    rows[static_cast<std::size_t>(t - 1 - j)] = AdjustColorLightness(color, -step);
  }
  if (t % 2 != 0) rows[static_cast<std::size_t>(t / 2)] = color;
  ForEachPixel(pill, [&](int, int y, std::uint8_t* p) {
    SetPixelColor(p, rows[static_cast<std::size_t>(y)]);
    p[3] = 255;
  });
  if (rounded) ApplyCornerMask(pill, t / 2, d, kCornersAll);
  return pill;
}

// A shape at (3, 3) over its black shadow, resampled one pixel higher.
Bitmap ShadowCanvas(Bitmap& shape) {
  const PixelSize canvas{shape.width + ScrollBarSkin::kExtraWidth, shape.height + ScrollBarSkin::kExtraHeight};
  return BlackShadowOf(shape, {ScrollBarSkin::kMarginLeft, ScrollBarSkin::kMarginTop}, canvas,
                       {canvas.width, canvas.height + 1}, 3.0);
}

Bitmap Shadowed(Bitmap& shape) {
  Bitmap shadow = ShadowCanvas(shape);
  Bitmap result;
  result.Create({shape.width + ScrollBarSkin::kExtraWidth, shape.height + ScrollBarSkin::kExtraHeight}, 32, true);
  result.Clear();
  // The shadow goes in first at about half strength and the shape is composed over it.
  // Premultiplying must come last, since both inputs carry straight alpha.
  result.CopyRect({0, 0}, shadow, kShadowStrength);
  result.Compose({ScrollBarSkin::kMarginLeft, ScrollBarSkin::kMarginTop}, shape);
  result.PremultiplyAlpha();
  return result;
}

Bitmap ButtonShadow(Bitmap& button) {
  Bitmap shadow = ShadowCanvas(button);
  // Halves the shadow, 255 becoming 255 * 127 >> 8 = 126. The button itself is not composed in,
  // because Draw puts the thumb between the two.
  ForEachPixel(shadow, [](int, int, std::uint8_t* p) { p[3] = static_cast<std::uint8_t>(p[3] * 127 >> 8); });
  shadow.PremultiplyAlpha();
  return shadow;
}

// The pill's columns from first on, t wide.
Bitmap PillColumns(Bitmap& pill, int first, int count) {
  Bitmap part;
  part.Create({count, pill.height}, 32, true);
  part.Clear();
  // The negative offset moves column first of the pill to column 0 of the part.
  part.CopyRect({-first, 0}, pill, 255);
  return part;
}

struct ButtonPair {
  Bitmap first;
  Bitmap second;
};

// The two horizontal buttons cut from a pill, their inner ends hollowed to
// the negative of the thumb's rounded end.
ButtonPair CutButtons(Bitmap& pill, int t, bool squareEnds) {
  const int half = (t + 1) / 2;
  // Must equal ButtonLength: t solid columns plus half a thickness that is hollowed out, 24 for t
  // = 16.
  const int length = half + t;
  ButtonPair buttons;
  // The pill passed in has round ends, so a square button is taken from column half on, past the
  // curve. For t = 16 and a pill of 80, round buttons are columns 0 to 23 and 56 to 79, square
  // ones both 8 to 31.
  buttons.first = PillColumns(pill, squareEnds ? half : 0, length);
  buttons.second = PillColumns(pill, squareEnds ? half : pill.width - length, length);
  Bitmap startScratch = PillColumns(pill, 0, t);
  // The end is enlarged by one pixel on each side, so the hollow leaves a narrow gap around the
  // thumb, which starts at t + 1 while the hollow starts at t.
  startScratch.ScaleTo({t + 2, t + 2}, kStandardBlur);
  Bitmap endScratch = PillColumns(pill, pill.width - t, t);
  endScratch.ScaleTo({t + 2, t + 2}, kStandardBlur);
  for (int r = 0; r < t; ++r) {
    for (int c = 0; c < half; ++c) {
      // Inverted alpha: opaque thumb pixels become holes, and the button stays solid around the
      // curve. Row r + 1 skips the extra top row of the enlarged end.
      PixelBytesAt(buttons.first, t + c, r)[3] = static_cast<std::uint8_t>(255 - PixelBytesAt(startScratch, c, r + 1)[3]);
      PixelBytesAt(buttons.second, c, r)[3] =
          static_cast<std::uint8_t>(255 - PixelBytesAt(endScratch, t + 2 - half + c, r + 1)[3]);
    }
  }
  SetCornerPixelsAlpha(buttons.first, kCornersLeft, 128);
  SetCornerPixelsAlpha(buttons.second, kCornersRight, 128);
  return buttons;
}

// Transposing turns the light top edge into the left edge, and the left button into the top one.
Bitmap Oriented(Bitmap&& shape, bool vertical) { return vertical ? Transposed(shape) : std::move(shape); }

std::int64_t Along(const Rect& r, bool vertical) { return vertical ? r.y : r.x; }
std::int64_t LengthOf(const Rect& r, bool vertical) { return vertical ? r.height : r.width; }

// The right and bottom edges are outside, so an empty rectangle contains no point.
bool Contains(const Rect& r, Point p) { return p.x >= r.x && p.x < r.Right() && p.y >= r.y && p.y < r.Bottom(); }

}  // namespace

ScrollBarSkin::ScrollBarSkin(bool isVertical, bool square, bool withArrows, std::int32_t barThickness,
                             ColorValue barColor)
    : vertical(isVertical), squareEnds(square), arrows(withArrows), thickness(barThickness), color(barColor) {
  const int length = ButtonLength();
  buttonSize = vertical ? PixelSize{thickness, length} : PixelSize{length, thickness};
}

void ScrollBarSkin::Build() {
  const int t = thickness;
  if (t <= 0) return;
  Bitmap trackPill = Oriented(HorizontalPill(t, AdjustColorLightness(color, kTrackLightness), !squareEnds), vertical);
  track = Shadowed(trackPill);
  for (int i = 0; i < 2; ++i) {
    Bitmap pill = HorizontalPill(t, AdjustColorLightness(color, i == 0 ? 0 : kHighlightedLightness), true);
    // The buttons must be cut before the pill is moved from below.
    ButtonPair buttons = CutButtons(pill, t, squareEnds);
    Bitmap orientedPill = Oriented(std::move(pill), vertical);
    thumb[static_cast<std::size_t>(i)] = Shadowed(orientedPill);
    Bitmap first = Oriented(std::move(buttons.first), vertical);
    Bitmap second = Oriented(std::move(buttons.second), vertical);
    // The shadow is black and both passes give the same button shape, so one shadow serves both
    // states.
    if (i == 1) {
      firstButtonShadow = ButtonShadow(first);
      secondButtonShadow = ButtonShadow(second);
    }
    first.PremultiplyAlpha();
    second.PremultiplyAlpha();
    firstButton[static_cast<std::size_t>(i)] = std::move(first);
    secondButton[static_cast<std::size_t>(i)] = std::move(second);
  }
}

Rect ScrollBarSkin::ThumbRect(const Rect& bar, std::int64_t range, std::int64_t page, std::int64_t offset) const {
  const int t = thickness;
  // Leaves out the solid part of each button and the one-pixel gap; the thumb may reach into the
  // hollows.
  Rect track = vertical ? Rect{bar.x, bar.y + t + 1, bar.width, bar.height - 2 * t - 2}
                        : Rect{bar.x + t + 1, bar.y, bar.width - 2 * t - 2, bar.height};
  if (track.width < t || track.height < t) return {};
  // Past this check offset is at most range - page, which keeps the thumb within the track.
  if (range < page + offset) return track;
  const std::int64_t m = LengthOf(track, vertical) - t;
  std::int64_t extra = 0;
  std::int64_t position = 0;
  // A 200 long bar with t = 16 has a track of 166 and m = 150. Range 600, page 150 and offset 300
  // give extra = 37 and position = 300 * 113 / 450 = 75; offset 450 gives 113, the track's end.
  if (range > m) {
    extra = page * m / range;
    if (offset != 0 && range - page > 0) position = offset * (m - extra) / (range - page);
  } else if (range <= 1) {
    extra = m;
  } else {
    // Ranges up to m count in steps between units: with m = 150, range 10 and page 4, extra is 150
    // * 3 / 9 = 50, and the last offset, 6, gives 5 * 100 / 5 = 100. The branch above keeps range
    // - 1 from being zero.
    extra = m * (page - 1) / (range - 1);
    if (offset != 0) {
      // Content one unit longer than the page: its only other offset puts
      // the thumb at the track's end.
      position = range - page - 1 > 0 ? (offset - 1) * (m - extra) / (range - page - 1) : m - extra;
    }
  }
  if (vertical) {
    track.y += static_cast<std::int32_t>(position);
    track.height = static_cast<std::int32_t>(t + extra);
  } else {
    track.x += static_cast<std::int32_t>(position);
    track.width = static_cast<std::int32_t>(t + extra);
  }
  return track;
}

std::int32_t ScrollBarSkin::HitTest(const Rect& bar, Point point, std::int64_t range, std::int64_t page,
                                    std::int64_t offset) {
  if (!Contains(bar, point)) return 0;
  const auto onButton = [&](Bitmap& button, Point at) {
    const Rect area{at.x, at.y, button.width, button.height};
    // The bounds are checked first, so the pixel read stays inside the bitmap. Points in the
    // hollow have low alpha and fall through to the thumb or track.
    return Contains(area, point) && PixelBytesAt(button, point.x - at.x, point.y - at.y)[3] > kButtonHitAlpha;
  };
  const int length = ButtonLength();
  const Point farEnd = vertical ? Point{bar.x, bar.Bottom() - length} : Point{bar.Right() - length, bar.y};
  if (onButton(firstButton[0], bar.Origin())) return kScrollFirstButton;
  if (onButton(secondButton[0], farEnd)) return kScrollSecondButton;
  const Rect thumbRect = ThumbRect(bar, range, page, offset);
  if (Contains(thumbRect, point)) return kScrollThumb;
  const std::int64_t along = vertical ? point.y : point.x;
  return along < Along(thumbRect, vertical) ? kScrollTrackBefore : kScrollTrackAfter;
}

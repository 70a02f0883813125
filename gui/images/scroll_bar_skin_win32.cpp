/*
 * Draws a finished skin onto a painter, layer by layer: track, button shadows, thumb, then the
 * buttons with their arrows. Track and thumb are assembled from slices, so one bitmap serves bars
 * of different lengths. The thumb's place comes from ThumbRect, the same geometry HitTest uses, so
 * what is drawn and what is hit agree. Arrow images are borrowed from the current registry at each
 * draw.
 */
#include "gui/images/scroll_bar_skin.h"

#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"

namespace {

// Draws bitmap placed at `at`, inside area cut to the clip.
void DrawPiece(Painter& painter, Bitmap& bitmap, Point at, Rect area, const Rect& clip) {
  // Only the area shrinks; the bitmap keeps its position, so clipping never shifts the picture.
  if (!IntersectRect(area, clip)) return;
  painter.DrawBitmapPart(at, area, bitmap, 255);
}

// A rectangle or point given along and across the bar.
Rect Oriented(bool vertical, int along, int across, int length, int breadth) {
  return vertical ? Rect{across, along, breadth, length} : Rect{along, across, length, breadth};
}

// A shadowed pill drawn over target: its two ends as they are, its middle
// repeated as often as needed, never stretched.
void DrawThreeSlice(Painter& painter, Bitmap& bitmap, const Rect& target, bool vertical, int t, const Rect& clip) {
  const int start = vertical ? target.y : target.x;
  const int across = (vertical ? target.x : target.y) - ScrollBarSkin::kMarginLeft;
  const int length = vertical ? target.height : target.width;
  // Two ends need a length of at least t. This also drops the empty rectangle ThumbRect returns
  // when the bar is too short for a thumb.
  if (length < t || bitmap.IsEmpty()) return;
  const int h = (t + 1) / 2;
  const int bitmapLength = vertical ? bitmap.height : bitmap.width;
  const int breadth = vertical ? bitmap.width : bitmap.height;
  // The repeatable middle: a horizontal pill for t = 16 is 86 wide with its margins, so 86 - 16 -
  // 6 = 64.
  const int tile = bitmapLength - 2 * h - ScrollBarSkin::kExtraWidth;
  const auto place = [&](int along) { return Oriented(vertical, along, across, 0, 0).Origin(); };
  DrawPiece(painter, bitmap, place(start - 3), Oriented(vertical, start - 3, across, h + 3, breadth), clip);
  const int end = start + length - h;
  // With a tile of zero or less the loop would never advance.
  if (tile > 0) {
    // The bitmap is placed so that its first middle column, 3 + h, falls on v. A horizontal track
    // from 0 to 200 with t = 16 gets tiles at 8, 72 and 136, the last cut to 56.
    for (int v = start + h; v < end; v += tile)
      DrawPiece(painter, bitmap, place(v - 3 - h), Oriented(vertical, v, across, std::min(tile, end - v), breadth),
                clip);
  }
  DrawPiece(painter, bitmap, place(end - 3 - h - tile), Oriented(vertical, end, across, h + 3, breadth), clip);
}

// The result belongs to the registry. Null, for no registry or an image not loaded, leaves the
// button without an arrow.
Bitmap* ArrowImage(bool vertical, bool first) {
  ImageRegistry* registry = CurrentImageRegistry();
  if (registry == nullptr) return nullptr;
  const int slot = vertical ? (first ? kArrowUpButton : kArrowDownButton) : (first ? kArrowLeftButton : kArrowRightButton);
  Bitmap& image = registry->ProgramImage(slot);
  return image.IsEmpty() ? nullptr : &image;
}

}  // namespace

void ScrollBarSkin::Draw(Painter& painter, const Rect& bar, std::int64_t range, std::int64_t page,
                         std::int64_t offset, std::int32_t highlighted, const Rect& clip) {
  const int t = thickness;
  const int length = ButtonLength();
  const Point first = bar.Origin();
  const Point second = vertical ? Point{bar.x, bar.Bottom() - length} : Point{bar.Right() - length, bar.y};
  DrawThreeSlice(painter, track, bar, vertical, t, clip);
  // Drawn before the thumb, so that a button's shadow never darkens it.
  for (const auto& [shadow, at] : {std::pair{&firstButtonShadow, first}, std::pair{&secondButtonShadow, second}}) {
    const Point corner{at.x - kMarginLeft, at.y - kMarginTop};
    DrawPiece(painter, *shadow, corner, {corner.x, corner.y, shadow->width, shadow->height}, clip);
  }
  DrawThreeSlice(painter, thumb[(highlighted & kScrollThumb) != 0 ? 1 : 0], ThumbRect(bar, range, page, offset),
                 vertical, t, clip);
  const auto drawButton = [&](Bitmap& button, Point at, bool isFirst) {
    DrawPiece(painter, button, at, {at.x, at.y, button.width, button.height}, clip);
    Bitmap* arrow = arrows ? ArrowImage(vertical, isFirst) : nullptr;
    if (arrow == nullptr) return;
    const int arrowAcross = vertical ? arrow->width : arrow->height;
    const int arrowAlong = vertical ? arrow->height : arrow->width;
    // Centres the arrow in the solid part of the button, one pixel further inwards along the bar.
    // With t = 20 and a 16 pixel arrow, centring is 2, so on a bar from 0 to 200 the arrows start
    // at 3 and 181.
    const int centring = (t - arrowAcross) / 2;
    const int barStart = vertical ? bar.y : bar.x;
    const int barEnd = vertical ? bar.Bottom() : bar.Right();
    const int along = isFirst ? barStart + 1 + centring : barEnd - 1 - centring - arrowAlong;
    const int across = (vertical ? bar.x : bar.y) + centring;
    const Rect area = Oriented(vertical, along, across, arrowAlong, arrowAcross);
    DrawPiece(painter, *arrow, area.Origin(), area, clip);
  };
  drawButton(firstButton[(highlighted & kScrollFirstButton) != 0 ? 1 : 0], first, true);
  drawButton(secondButton[(highlighted & kScrollSecondButton) != 0 ? 1 : 0], second, false);
}

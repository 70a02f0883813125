/*
 * Draws the shades by asking PlanShade for the pieces and filling them through the painter. Each
 * public routine except the bevel just picks a ShadeStyle and hands its arguments to one of three
 * helpers: blended black, opaque tint, or a choice between the two by colour. The clip acts inside
 * the plan, so the helpers fill the pieces as they come. DrawColorBevel makes no plan and passes
 * the clip to each fill instead.
 */
#include "gui/shading/shading.h"

#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"

namespace {

// One colour serves all pieces, each blended at its own alpha. Lines that cross add up by
// themselves, so the plan is made without tinted crossings.
void DrawBlack(Painter& painter, ShadeStyle style, std::int32_t sides, const Rect& rect, const Rect& clip) {
  painter.SetColor(0);
  for (const ShadePiece& piece : PlanShade(style, sides, rect, clip)) painter.FillRect(piece.rect, piece.alpha);
}

void DrawTinted(Painter& painter, ShadeStyle style, std::int32_t sides, const Rect& rect, const Rect& clip,
                ColorValue color) {
  // Resolved once before the loop, so that each piece is darkened from the same direct colour and
  // not from the piece before it.
  color = ResolveThemeColor(color);
  // Opaque fills hide what lies beneath, so the plan has to supply the crossing pixels, which come
  // last and cover the lines.
  for (const ShadePiece& piece : PlanShade(style, sides, rect, clip, true)) {
    painter.SetColor(DarkenColor(color, piece.alpha));
    // Corner and crossing pixels take this path, and so does a line that the clip cut down to one
    // pixel.
    if (piece.rect.width == 1 && piece.rect.height == 1)
      painter.DrawPoint(piece.rect.Origin());
    else
      painter.FillRect(piece.rect, 255);
  }
}

// Colour kShadeNoTint draws the black pattern instead.
void DrawTintedOrBlack(Painter& painter, ShadeStyle style, std::int32_t sides, const Rect& rect, const Rect& clip,
                       ColorValue color) {
  // Compared before any palette lookup, because kShadeNoTint is a marker and not a colour to
  // resolve.
  if (color == kShadeNoTint)
    DrawBlack(painter, style, sides, rect, clip);
  else
    DrawTinted(painter, style, sides, rect, clip, color);
}

}  // namespace

void DrawDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kDropShadow, sides, rect, clip);
}

void DrawSmallDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kSmallDropShadow, sides, rect, clip);
}

void DrawTintedSmallDropShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                               ColorValue color) {
  DrawTintedOrBlack(painter, ShadeStyle::kSmallDropShadow, sides, rect, clip, color);
}

void DrawOuterShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kOuterShade, sides, rect, clip);
}

void DrawOuterEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kOuterEdgeShade, sides, rect, clip);
}

void DrawTintedOuterEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                              ColorValue color) {
  DrawTinted(painter, ShadeStyle::kOuterEdgeShade, sides, rect, clip, color);
}

void DrawDeepSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kDeepSoftShadow, sides, rect, clip);
}

void DrawSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kSoftShadow, sides, rect, clip);
}

void DrawTintedSoftShadow(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                          ColorValue color) {
  DrawTintedOrBlack(painter, ShadeStyle::kSoftShadow, sides, rect, clip, color);
}

void DrawEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip) {
  DrawBlack(painter, ShadeStyle::kEdgeShade, sides, rect, clip);
}

void DrawTintedEdgeShade(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip,
                         ColorValue color) {
  DrawTinted(painter, ShadeStyle::kEdgeShade, sides, rect, clip, color);
}

void DrawColorBevel(Painter& painter, std::int32_t sides, const Rect& rect, const Rect& clip, ColorValue color) {
  constexpr int kBevelStep = 40;  // lightness units
  // A palette reference has to become a colour first, as both lightness steps start from it.
  color = ResolveThemeColor(color);
  const ColorValue light = AdjustColorLightness(color, kBevelStep);
  const ColorValue dark = AdjustColorLightness(color, -kBevelStep);
  if ((sides & kShadeLeft) != 0) painter.FillSolidRect({rect.x, rect.y, 1, rect.height}, light, clip);
  if ((sides & kShadeTop) != 0) painter.FillSolidRect({rect.x, rect.y, rect.width, 1}, light, clip);
  // The dark sides are drawn last and so own the shared corners: with all sides set, the top right
  // and bottom left pixels end up dark.
  if ((sides & kShadeRight) != 0) painter.FillSolidRect({rect.Right() - 1, rect.y, 1, rect.height}, dark, clip);
  if ((sides & kShadeBottom) != 0) painter.FillSolidRect({rect.x, rect.Bottom() - 1, rect.width, 1}, dark, clip);
}

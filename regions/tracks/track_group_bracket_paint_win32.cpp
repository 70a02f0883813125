// A group bracket's painting: the track's colour with darkened corners at
// its left end, and for each shown descendant a bevel around the rows it
// spans with a small pointer at its name row.
#include <algorithm>
#include <utility>

#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_group_bracket.h"

namespace {
constexpr int kCornerDarkening = 64;
constexpr int kShadowDarkening = 64;
// The pointer's columns from its base on the right to its tip on the left.
constexpr int kPointerHeights[] = {7, 5, 3, 1};
}  // namespace

void TrackGroupBracket::Paint(Painter& painter, const Rect& clip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  if (track == nullptr) return;
  const ColorValue color = track->Derived().displayColour;
  const Rect all{0, 0, RectRef().width, RectRef().height};
  painter.FillSolidRect(all, color, clip);
  const ColorValue corner = DarkenColor(color, kCornerDarkening);
  painter.FillSolidRect({0, 0, 1, 1}, corner, clip);
  painter.FillSolidRect({0, all.height - 1, 1, 1}, corner, clip);
  int above = 0;
  for (const DescendantMark& mark : descendants_) {
    PaintDescendant(painter, mark, above, color, clip);
    above = mark.bottom;
  }
}

void TrackGroupBracket::PaintDescendant(Painter& painter, const DescendantMark& mark, int above, ColorValue color,
                                        const Rect& clip) {
  const int top = std::max(mark.top - 1, above);
  DrawColorBevel(painter, kShadeLeft | kShadeTop | kShadeBottom,
                 {mark.x - 1, top, RectRef().width - mark.x + 1, mark.bottom + 1 - top}, clip, color);
  const Track* descendant = mark.bracket != nullptr ? mark.bracket->GetTrack() : nullptr;
  if (!mark.pointer || descendant == nullptr) return;
  const int middle = mark.top + buttonSize_ / 2;
  const ColorValue shadow = DarkenColor(color, kShadowDarkening);
  const ColorValue face = descendant->Derived().displayColour;
  // The shadow first, then the pointer itself one pixel further right.
  for (const auto& [offset, tint] : {std::pair{2, shadow}, std::pair{1, face}})
    for (int i = 0; i < 4; ++i) {
      const int h = kPointerHeights[i];
      painter.FillSolidRect({mark.x - offset - i, middle - h / 2, 1, h}, tint, clip);
    }
}

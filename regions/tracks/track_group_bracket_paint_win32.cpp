// A group bracket's painting: the track's colour with darkened corners at
// its left end.
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_group_bracket.h"

namespace {
constexpr int kCornerDarkening = 64;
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
}

#include "gui/views/drop_zone.h"

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/widgets/widget.h"
#include "model/tracks/track.h"

namespace {
constexpr std::int32_t kSelectedLightness = 30;
}

DropZone::~DropZone() {
  repaintCallback.Close();
  if (IsLinked()) UnlinkLinks();
}

void DropZone::Reset() {
  repaintCallback.DisconnectFromAll();
  repaintCallback.CancelPending();
  item = nullptr;
}

bool DropZone::HitTest(Point point) const {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

void DropZone::RepaintThunk(void* self) {
  DropZone& zone = *static_cast<DropZone*>(self);
  if (zone.owner != nullptr) zone.owner->Invalidate(zone.GetRect());
}

ColorValue DropZone::GetFillColor(bool, bool selected, const ColorSetup& colors) const {
  ColorValue color = ThemeColorRef(0);
  if (headerZone) {
    color = ThemeColorRef(owner != nullptr && owner->IsFocused() ? 4 : 6);
  } else if (const Track* found = GetTrack(); found != nullptr) {
    const Track& track = *found;
    if (track.CanHaveChildTracks())
      color = colors.groupTrackColor;
    else if (track.IsParameterTrack())
      color = colors.paramTrackColor;
    if (colors.TrackHeaderColorOpacity != 0)
      color = BlendColors(ResolveThemeColor(color), track.Derived().displayColour,
                          colors.TrackHeaderColorOpacity * 255 / 100);
  }
  if (selected) color = AdjustColorLightness(ResolveThemeColor(color), kSelectedLightness);
  return color;
}

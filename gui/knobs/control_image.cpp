/*
 * Fits a knob to one of the fixed radii, turns pointer movement into values and paints the knob
 * through the program's image cache. SetRange has to set the bounds before a drag or a draw, since
 * both clamp to them. A drag is worked out afresh from the point and value kept by BeginDrag, so
 * rounding does not build up.
 */
#include "gui/knobs/control_image.h"

#include <algorithm>

#include "gui/knobs/knob_image_cache.h"
#include "gui/painter/painter.h"
#include "model/devices/parameter.h"

int ControlImage::SizeClassOf(std::int32_t wanted) {
  int index = 0;
  for (int i = 0; i < static_cast<int>(kRadiusClasses.size()); ++i)
    if (kRadiusClasses[static_cast<std::size_t>(i)] <= wanted) index = i;
  return index;
}

void ControlImage::SetSize(Point centerPoint, std::int32_t wantedRadius) {
  center = centerPoint;
  radius = kRadiusClasses[static_cast<std::size_t>(SizeClassOf(wantedRadius))];
  left = center.x - radius;
  top = center.y - radius;
  width = height = 2 * radius + 1;
}

std::int32_t ControlImage::SetRange(const Parameter& parameter, std::int32_t value) {
  minimum = std::min(parameter.GetFrom(), parameter.GetTo());
  maximum = std::max(parameter.GetFrom(), parameter.GetTo());
  range = parameter.GetCount();
  return std::clamp(value, minimum, maximum);
}

std::int32_t ControlImage::ValueFromDrag(Point point) const {
  const std::int64_t g = ((static_cast<std::int64_t>(point.x) - pressPoint.x) -
                          (static_cast<std::int64_t>(point.y) - pressPoint.y)) / 2;
  std::int64_t value = valueAtPress;
  if (directDrag) {
    value += g;
  } else {
    const std::int64_t span = std::clamp<std::int64_t>(range, 50, 200);
    // With a range of 1000 the span is 200, so g = 15 gives 75, cut to 70 by a step of 10.
    const std::int64_t q = static_cast<std::int64_t>(range) * g / span;
    // A step of 0 or less would divide by zero: such knobs move by one.
    const std::int64_t quantum = step > 0 ? step : 1;
    value += q - q % quantum;
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minimum, maximum));
}

void ControlImage::DrawFrame(Painter& painter, std::int32_t value, const Rect& clip, const ColorSetup& colors) const {
  Rect square = Square();
  if (!IntersectRect(square, clip)) return;
  value = std::clamp(value, minimum, maximum);
  const KnobImageKey key{radius, ResolveThemeColor(color), range, origin - minimum, value - minimum};
  Rect part = clip;
  painter.DrawBitmapPart({left, top}, part, ProgramKnobCache().Get(key, colors), 255);
}

#pragma once
// A round knob that shows one integer value: a rendered, cached bitmap with
// an arc from an origin value to the value and a pointer line, edited by
// dragging. Not a widget: the owning view places it, forwards the pointer
// and asks it to draw.

#include <array>
#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Painter;
class Parameter;
struct ColorSetup;

struct ControlImage {
  // The radius classes; each has a face and a mask image of 2 r + 1 pixels.
  static constexpr std::array<std::int32_t, 6> kRadiusClasses{6, 7, 10, 15, 20, 25};

  // The index of the largest class not above the radius (0 below all).
  static int SizeClassOf(std::int32_t radius);

  // Centres the knob on the point at the radius of the wanted one's class.
  void SetSize(Point centerPoint, std::int32_t wantedRadius);
  // Bounds and steps from the parameter's value range; returns the value
  // clamped to them.
  std::int32_t SetRange(const Parameter& parameter, std::int32_t value);
  void BeginDrag(Point point, std::int32_t value) {
    pressPoint = point;
    valueAtPress = value;
  }
  // The value for the pointer at point during a drag: right and up raise it.
  std::int32_t ValueFromDrag(Point point) const;
  // Blits the cached knob for the value (clamped) when the square meets clip.
  void DrawFrame(Painter& painter, std::int32_t value, const Rect& clip, const ColorSetup& colors) const;

  Rect Square() const { return {left, top, width, height}; }

  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t range = 0;
  std::int32_t origin = 0;
  Point center;
  std::int32_t radius = kRadiusClasses[0];
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 2 * kRadiusClasses[0] + 1;
  std::int32_t height = 2 * kRadiusClasses[0] + 1;
  ColorValue color = 0;
  std::int32_t step = 1;
  bool directDrag = false;
  Point pressPoint;
  std::int32_t valueAtPress = 0;
};

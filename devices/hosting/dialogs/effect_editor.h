#pragma once
// The host-drawn editor of a plug-in or built-in effect, as the plug-in
// editor panel holds it: a widget that lays itself out for the space it is
// given and paints on a background colour of its own.

#include <cstdint>

#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"
#include "gui/widgets/widget.h"

class EffectEditor : public Widget {
 public:
  // Sizes and arranges the editor for a panel of width x height; with fit
  // set it uses the width it is given; scrollOrigin is where the panel's
  // view of it starts.
  virtual void LayoutFor(std::int32_t width, std::int32_t height, bool fit, Point scrollOrigin) = 0;
  // The colour the editor paints its background in (may be a theme
  // reference).
  virtual ColorValue BackgroundColor() const = 0;
  // Ends the editor; the default deletes it.
  virtual void Destroy() { delete this; }
};

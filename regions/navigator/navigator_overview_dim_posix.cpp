/*
 * Dims an overview image by copying it and filling the whole copy with a translucent colour.
 */
#include "gui/knobs/curve_canvas.h"
#include "regions/navigator/navigator_overview.h"

void NavigatorOverview::MakeDimmed(Bitmap& normal, Bitmap& dimmed, ColorValue colour, std::uint8_t alpha) {
  dimmed.CopyFrom(normal);
  BitmapCurveCanvas dim(dimmed);
  dim.FillRect({0, 0, dimmed.width, dimmed.height}, colour, alpha);
}

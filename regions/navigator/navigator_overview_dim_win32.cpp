// The dimmed overview blended by the same painter that draws the screen, so
// the navigator's dimmed parts look as every other dimmed part does.
#include "gui/painter/painter.h"
#include "regions/navigator/navigator_overview.h"

void NavigatorOverview::MakeDimmed(Bitmap& normal, Bitmap& dimmed, ColorValue colour, std::uint8_t alpha) {
  dimmed.CopyFrom(normal);
  const Rect all{0, 0, normal.width, normal.height};
  Painter painter;
  painter.InitMemory();
  painter.SetDibSize(normal.Size());
  Rect drawn = all;
  painter.DrawBitmapPart({0, 0}, drawn, normal, 255);
  painter.FillRectClipped(all, colour, alpha, all);
  painter.CopyToBitmap({0, 0}, dimmed);
  painter.Finish();
}

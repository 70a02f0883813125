/*
 * Tiles the wallpaper over the part of the area that lies inside the clip.
 */
#include <algorithm>

#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"
#include "pages/start/start_page.h"

void StartPage::PaintWallpaper(Painter& painter, const Rect& area, Bitmap& wallpaper, const Rect& clip) {
  Rect visible = area;
  if (!IntersectRect(visible, clip)) return;
  const Rect& page = RectRef();
  const Point corner = AbsolutePosition();
  // A bitmap larger than the page starts half the excess earlier, which centres it; otherwise
  // tiling starts at the page's corner.
  const Point origin{corner.x - std::max(0, wallpaper.width - page.width) / 2,
                     corner.y - std::max(0, wallpaper.height - page.height) / 2};
  painter.TileBitmap(visible, wallpaper, origin);
}

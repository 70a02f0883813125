// The browser page's header row and the panel background below it.
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "pages/browser/browser_page.h"

void BrowserPage::Paint(Painter& painter, const Rect& clip) {
  const Rect& r = RectRef();
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  painter.FillSolidRect({0, 0, r.width, headerHeight_}, panel, clip);
  painter.FillSolidRect({0, headerHeight_, r.width, 1}, DarkenColor(panel, 96), clip);
  painter.FillSolidRect({0, headerHeight_ + 1, r.width, r.height - headerHeight_ - 1}, panel, clip);
}

/*
 * Fills the background of a pane's title bar and draws the title over it; the focus flag picks
 * both colours, so bar and text change together.
 */
#include "editor/view/editor_view_services.h"
#include "editor/view/pane_title_bar.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"

void PaintPaneTitleBar(Painter& painter, const PaneTitleBar& bar, const Rect& clip) {
  if (bar.height <= 0) return;
  const ColorValue base =
      ResolveThemeColor(ThemeColorRef(bar.focused ? ThemePalette::kSelection : ThemePalette::kPanelBackground));
  if (bar.flat) {
    painter.FillSolidRect({0, 0, bar.width, bar.height}, base, clip);
  } else {
    // One-pixel rows, since the darkening depends on the row alone.
    for (int i = 0; i < bar.height; ++i)
      painter.FillSolidRect({0, i, bar.width, 1}, DarkenColor(base, TitleBarRowDarkening(i, bar.height)), clip);
  }
  if (bar.title.empty()) return;
  painter.SelectFont(GetEditorViewServices().normalFont);
  painter.SetColor(ResolveThemeColor(ThemeColorRef(bar.focused ? ThemePalette::kSelectionText : ThemePalette::kText)));
  // Narrowed by the indent so that its right edge stays at the bar's width.
  const Rect text{bar.indent, 0, bar.width - bar.indent, bar.height};
  painter.DrawText(text, clip, kTextCenterVertically, bar.title.data(), bar.title.size());
}

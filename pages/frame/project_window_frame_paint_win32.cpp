/*
 * Fills the frame's own surfaces: menu bar, page ground, the band between them and the splitters,
 * all limited to the clip.
 */
#include <algorithm>

#include "gui/painter/painter.h"
#include "pages/frame/project_window_frame.h"

void ProjectWindowFrame::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t width = RectRef().width;
  painter.FillSolidRect(layout_.menuBar, kPanelBackground, clip);
  // The pages' ground until their contents cover it.
  painter.FillSolidRect({0, layout_.pageTop, width, RectRef().height - layout_.pageTop}, kPanelBackground, clip);
  // A menu bar ending above the window still leaves the band starting at 0.
  const std::int32_t top = std::max(0, layout_.menuBar.Bottom());
  painter.FillSolidRect({0, top, width, layout_.pageTop - top}, frameColor_, clip);
  // The inspector and the browser share this splitter, so either one brings it up.
  if (inspector_.IsVisible() || browser_.IsVisible()) painter.FillSolidRect(layout_.leftSplitter, frameColor_, clip);
  if (layout_.helpShown && help_.IsVisible()) painter.FillSolidRect(layout_.rightSplitter, frameColor_, clip);
}


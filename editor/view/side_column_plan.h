#pragma once
// Where a timeline pane puts the controls of its right column (the editor's
// scroll-bar size wide): from the bottom up the second and first button,
// the vertical zoom slider and the vertical scroll bar, each framed by a
// panel that overlaps the one below by a pixel. A control shows only when
// the pane is tall enough for it; an edge without a recess next to it
// keeps a pixel of its own.

#include "gui/geometry/rect.h"

struct SideColumnRequest {
  int height = 0;
  int width = 0;
  int scrollBarSize = 0;
  bool recessAbove = false;
  bool recessBelow = false;
  bool hasScrollBar = false;
  bool hasZoomSlider = false;
  bool hasButtons = false;
};

struct SideColumnPlan {
  bool scrollBarShown = false;
  bool zoomSliderShown = false;
  bool buttonsShown = false;
  // Panels in the pane's coordinates; each control sits in its panel at
  // (0, 1), the panel's width and two pixels less than its height.
  Rect scrollBarPanel, zoomSliderPanel, firstButtonPanel, secondButtonPanel;
  // The box around the shown panels (empty when none shows).
  Rect Bounds() const;
};

SideColumnPlan PlanSideColumn(const SideColumnRequest& request);

// A control's place inside its panel.
inline Rect ControlInPanel(const Rect& panel) { return {0, 1, panel.width, panel.height - 2}; }

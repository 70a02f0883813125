#pragma once
// The cursor of a slide or zoom tool's drag over a pane: the hand for the
// slide tool, the zoom cursors for zoom X, Y and XY, the arrow for any
// other tool.

#include "editor/view/edit_tools.h"
#include "gui/skin/cursor_table.h"

inline int ViewToolCursor(int tool) noexcept {
  switch (tool) {
    case edit_tool::kSlide: return kCursorOpenHand;
    case edit_tool::kZoomX: return kCursorZoomInOut;
    case edit_tool::kZoomY: return kCursorZoomPlusBar;
    case edit_tool::kZoomXY: return kCursorZoomPlusMinus;
    default: return kCursorArrow;
  }
}

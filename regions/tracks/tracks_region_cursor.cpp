// The Tracks pane's mouse cursor, which shows what a press would do (or
// what the drag under way does), and its wheel: scrolling the rows, or with
// Ctrl+Shift zooming them about the row under the pointer.
#include <cmath>

#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "regions/tracks/track_rows.h"
#include "regions/tracks/tracks_region.h"

namespace {

// The cursors of the hover parts: the volume line, then the fade and
// corner handles, then a composite event's name bar.
int HoverPartCursor(int part) {
  if (part == 0) return kCursorSizeUpDown;
  if (part >= 1 && part <= 6) return kCursorSizeLeftRight;
  return kCursorArrow;
}

}  // namespace

// Goes by the drag mode and not by the pointer's place, so the cursor holds when the pointer slips
// off the edge or handle it pressed.
int TracksRegion::CursorForDrag() const {
  using namespace tracks_drag;
  const EditorView* view = View();
  const int tool = view != nullptr ? view->GetToolCursor() : kCursorArrow;
  switch (dragMode) {
    case kHeaderResizeDrag:
    case kSizeStart:
    case kSizeEnd:
    case kStretchStart:
    case kStretchEnd:
    case kFadeIn:
    case kFadeOut:
      return kCursorSizeLeftRight;
    case kTrackHeight:
    case kGain:
      return kCursorSizeUpDown;
    case kTrackMove:
      if (!mouse_.trackDropFound) return kCursorNotAllowed;
      return mouse_.trackDropCopy ? kCursorArrowCopy : kCursorArrowUpDown;
    case kMoveEvents:
      // Tested ahead of Ctrl: with both directions locked the events can't leave their place, so
      // no copy is promised either.
      if (VerticalLock() && HorizontalLock()) return kCursorArrow;
      // An odd number of Ctrl taps shows the copy arrow and an even one the link arrow.
      // ReleaseEventMove tests the same parity for its clone flag, so the two must change
      // together.
      if ((mouse_.moveFlags & kEventCtrl) != 0)
        return view != nullptr && view->CtrlTaps() % 2 == 1 ? kCursorArrowCopy : kCursorArrowLink;
      if (VerticalLock()) return kCursorArrowUpDown;
      if (HorizontalLock()) return kCursorArrowLeftRight;
      return kCursorArrowMove;
    default:
      return tool;
  }
}

int TracksRegion::CursorForPoint(Point point) const {
  using namespace tracks_tool;
  const EditorView* view = View();
  if (view == nullptr) return kCursorArrow;
  // The edges come before the bounds and tool tests, so they win over whatever the tool would show
  // at that point.
  if (IsOnHeaderEdge(point)) return kCursorSizeLeftRight;
  if (RowEdgeAt(point) != nullptr) return kCursorSizeUpDown;
  if (point.x < 0 || point.x >= RectRef().width || point.y < 0 || point.y >= RectRef().height) return kCursorArrow;
  const bool header = point.x < HeaderWidth();
  const int toolCursor = view->GetToolCursor();
  switch (CurrentTool()) {
    case kSelect:
    case kPencil:
      return hoverPart_ != kNoHoverPart ? HoverPartCursor(hoverPart_) : toolCursor;
    case kScalpel:
      if (hoverPart_ != kNoHoverPart) return HoverPartCursor(hoverPart_);
      return header ? kCursorArrow : toolCursor;
    case kSegment:
    case kZoomX:
      return header ? kCursorArrow : toolCursor;
    case kZoomXY:
      // Over the header column it zooms the rows alone.
      return header ? kCursorZoomPlusMinus : toolCursor;
    default:
      return toolCursor;
  }
}

bool TracksRegion::UpdateCursor(Point point) {
  // A header resize shows its cursor from the press on; other drags keep the hover cursor until
  // the pointer has left the drag box.
  const int index = dragMode != 0 && (IsDragging() || dragMode == kHeaderResizeDrag) ? CursorForDrag()
                                                                                      : CursorForPoint(point);
  CursorRecord* chosen = &ProgramSkin().cursors[static_cast<std::size_t>(index)];
  if (chosen != cursor) cursor = chosen;
  return true;
}

bool TracksRegion::OnWheel(WidgetEvent& event) {
  const std::uint32_t modifiers = event.flags & (kEventShift | kEventCtrl | kEventAlt);
  const double notches = event.data2;
  if (modifiers == 0) {
    // One notch scrolls a sixteenth of the pane, 20 pixels at a height of 320, and at least one
    // pixel in a very low pane.
    SetScrollTop(scrollTop_ - static_cast<int>(std::max(1, RectRef().height / 16) * notches));
    return true;
  }
  // Alt is left out of this test, so Ctrl+Shift+Alt passes as well and zooms the time along with
  // the rows.
  if ((modifiers & (kEventShift | kEventCtrl)) != (kEventShift | kEventCtrl)) return false;
  EditorView* view = View();
  if ((modifiers & kEventAlt) != 0 && view != nullptr && view->GetVisibleLength() > 0)
    view->ZoomByWheel(notches, event.x);
  const int zoom = std::clamp(static_cast<int>(zoom_ + kZoomStep * notches), 0, kMaxTrackZoom);
  // The old scroll top and content height are taken before Rebuild, because ScrollTopKeeping needs
  // the heights from both before and after to hold the row under the pointer.
  const int top = scrollTop_;
  const int oldHeight = contentHeight_;
  if (!SetTrackZoom(zoom)) return true;
  Rebuild();
  SetScrollTop(ScrollTopKeeping(top, event.y, oldHeight, contentHeight_));
  return true;
}

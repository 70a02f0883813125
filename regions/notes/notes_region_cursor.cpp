// The Notes pane's mouse cursor: what the drag under way does, or what a
// press at the point would do.
#include "editor/view/editor_view.h"
#include "editor/view/view_tool_cursor.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "regions/notes/notes_region.h"

int NotesRegion::CursorForDrag() const {
  const EditorView* view = View();
  // Modes not listed here, and no mode at all, fall through to the tool's own cursor.
  switch (dragMode) {
    case kHeaderResizeDrag:
    case notes_drag::kNoteStarts:
    case notes_drag::kNoteEnds:
      return kCursorSizeLeftRight;
    case notes_drag::kVelocity:
      return kCursorSizeUpDown;
    case notes_drag::kMoveNotes:
      // The order of these tests decides. With both locks on, the plain arrow wins even while
      // copying, and the copy arrow hides a single lock.
      if (VerticalLock() && HorizontalLock()) return kCursorArrow;
      if (moveCopies_) return kCursorArrowCopy;
      if (VerticalLock()) return kCursorArrowUpDown;
      if (HorizontalLock()) return kCursorArrowLeftRight;
      return kCursorArrowMove;
    default:
      return view != nullptr ? view->GetToolCursor() : kCursorArrow;
  }
}

int NotesRegion::CursorForViewDrag() const noexcept { return ViewToolCursor(viewDrag_.tool); }

int NotesRegion::CursorForPoint(Point point) const {
  const EditorView* view = View();
  if (view == nullptr) return kCursorArrow;
  if (drumMode_ && IsOnHeaderEdge(point)) return kCursorSizeLeftRight;
  const int tool = CurrentTool();
  const int toolCursor = view->GetToolCursor();
  // Between zero and the first column only the pencil, slide and vertical zoom tools show their
  // own cursor.
  if (point.x >= 0 && point.x < view->FirstColumn()) {
    const bool keyTool = tool == edit_tool::kPencil || tool == edit_tool::kSlide || tool == edit_tool::kZoomY;
    return keyTool ? toolCursor : kCursorArrow;
  }
  if (!IsInNoteArea(point)) return kCursorArrow;
  // This relies on the order of the tool values: the eraser and every tool numbered after it keep
  // their cursor all over the note area.
  if (tool == edit_tool::kSegment || tool >= edit_tool::kEraser) return toolCursor;
  if (tool != edit_tool::kPencil) return kCursorArrow;
  const Rect r = hoverRect_;
  // A note at most 15 pixels wide counts only in its upper half: at y 100 with height 12, rows 100
  // to 105.
  const bool onNote = hoverNote_ != nullptr && point.x >= r.x && point.x < r.Right() && point.y >= r.y && point.y < r.Bottom() && (r.width > 15 || point.y < r.y + r.height / 2);
  // Four pixels at each end resize: for x 100 and width 20, 100 to 103 and 116 to 119. Being
  // tested first, the ends win the corners over the velocity strip.
  if (onNote && (point.x < r.x + 4 || point.x > r.x + r.width - 5)) return kCursorSizeLeftRight;
  if (onNote && r.height > 11 && point.y < r.y + 4) return kCursorSizeUpDown;
  return toolCursor;
}

bool NotesRegion::UpdateCursor(Point point) {
  int index = kCursorArrow;
  // A press that has not yet become a drag still gets the cursor of the point.
  if (viewDrag_.tool != 0)
    index = CursorForViewDrag();
  else if (dragMode != 0 && IsDragging())
    index = CursorForDrag();
  else
    index = CursorForPoint(point);
  cursor = &ProgramSkin().cursors[static_cast<std::size_t>(index)];
  return true;
}

// The Notes pane's hover: the row under the pointer (its lane and key are
// highlighted) and the note under it on that row.
#include <algorithm>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/notes/notes_region.h"

namespace {

// The velocity drag keeps its row; the key-column audition drag keeps
// the row left of the keys too.
constexpr int kVelocityDrag = 38;
constexpr int kKeyAuditionDrag = 39;

}  // namespace

// Rows outside the range are ignored, so callers may pass -1 for "no row". With a pitch of 17 and
// a scroll of 30, row 3 starts at y = 21 and repaints 18 pixels, one more than the pitch.
void NotesRegion::InvalidateRow(int row) {
  if (row < 0 || row >= rows_.count) return;
  Invalidate({keyColumnX_, row * metrics_.Pitch() - verticalScroll_, TimelineEnd() - keyColumnX_, metrics_.Pitch() + 1});
}

// Notes are hovered at no less than the minimum width, so one that ends left of the view can still
// reach into it. The start therefore moves left by that many columns, and never lies after the
// visible start.
std::int64_t NotesRegion::ViewReachStart(LockToken& token) const {
  const EditorView* view = View();
  if (view == nullptr) return 0;
  const std::int64_t start = view->GetObjectVisibleStart();
  if (metrics_.minNoteWidth <= 0) return start;
  return std::min(start, view->FromViewTime(token, view->ColumnTime(view->FirstColumn() - metrics_.minNoteWidth)));
}

const Event* NotesRegion::FirstNoteReachingView(LockToken& token, const Sequence& object) {
  const std::int64_t from = ViewReachStart(token);
  // The result is remembered for one object and start time. These two keys alone are compared, so
  // a change to the object's events is not noticed here.
  if (walkStartObject_ == &object && walkStartTime_ == from) return walkStart_;
  // Every event before it ends at or before the time.
  const Event* event = object.FirstEvent();
  while (event != nullptr && (!event->IsNote() || event->End() <= from)) event = object.NextEvent(event);
  walkStartObject_ = &object;
  walkStartTime_ = from;
  walkStart_ = event;
  return event;
}

// The row must be a valid index into the row table. Hit testing uses the widened rectangle, so
// very short notes can still be hit.
const NoteEvent* NotesRegion::FindHoverNote(LockToken& token, const Sequence& object, int row, Point point) {
  const EditorView* view = View();
  if (view == nullptr) return nullptr;
  const int note = rows_.rowToNote[static_cast<std::size_t>(row)];
  const auto rectOf = [&](const NoteEvent& event) {
    Rect rect;
    GetNoteRect(token, event, rect);
    rect.width = std::max(rect.width, metrics_.minNoteWidth);
    return rect;
  };
  // Moving right (or staying on the note's row) the walk goes on from the
  // current hover note; moving left it starts again at the first note that
  // reaches into the view.
  const Event* from = FirstNoteReachingView(token, object);
  if (hoverNote_ != nullptr && hoverNote_->IsNote() &&
      (hoverNote_->note == note || hoverNote_->IsSelected() || point.x >= lastPointer_.x) &&
      point.x >= rectOf(*hoverNote_).x)
    from = hoverNote_;
  // Taking the time one column further right includes notes that start within the pointer's own
  // column. The walk may stop at the limit because events are in position order.
  const std::int64_t limit = view->FromViewTime(token, view->ColumnTime(point.x + 1));
  const NoteEvent* found = nullptr;
  for (const Event* event = from; event != nullptr && event->position <= limit; event = object.NextEvent(event)) {
    if (!event->IsNote()) continue;
    const auto& candidate = static_cast<const NoteEvent&>(*event);
    if (candidate.note != note) continue;
    const Rect rect = rectOf(candidate);
    if (point.x < rect.x || point.x >= rect.Right()) continue;
    // Among overlapping notes the last one in order wins, except that an unselected note does not
    // replace a selected one.
    if (found != nullptr && found->IsSelected() && !candidate.IsSelected()) continue;
    found = &candidate;
  }
  return found;
}

void NotesRegion::UpdateHover(LockToken& token, Point point) {
  hoverListener_.CancelPending();
  const EditorView* view = View();
  const int timeStart = view != nullptr ? view->FirstColumn() : HeaderWidth();
  const int timeEnd = TimelineEnd();
  int row = hoverRow_;
  // A velocity drag keeps its row wherever the pointer goes, unless the row no longer exists.
  if (dragMode != kVelocityDrag || row >= rows_.count) {
    row = -1;
    if (point.x < timeEnd && point.y >= 0 && point.y < RectRef().height) {
      const int at = RowAtY(metrics_, verticalScroll_, point.y);
      row = at >= 0 && at < rows_.count ? at : -1;
    }
  }
  // During a drag the hover note and its rectangle stay as they were, so only the row can change.
  if (dragMode == 0) {
    const Sequence* object = EditedObject(token);
    hoverNote_ = object != nullptr && row >= 0 && point.x >= timeStart ? FindHoverNote(token, *object, row, point)
                                                                       : nullptr;
    Rect rect{};
    if (hoverNote_ != nullptr && GetNoteRect(token, *hoverNote_, rect))
      rect.width = std::max(rect.width, metrics_.minNoteWidth);
    // Both the old and the new rectangle are repainted, and nothing is when they are equal.
    if (!(rect == hoverRect_)) {
      Invalidate(hoverRect_);
      Invalidate(rect);
      hoverRect_ = rect;
    }
  }
  if (point.x < keyColumnX_ && dragMode != kVelocityDrag && dragMode != kKeyAuditionDrag) row = -1;
  const auto inTimeline = [&](Point p) { return p.x >= timeStart && p.x < timeEnd; };
  if (row == hoverRow_) {
    // The row is the same, but crossing the edge of the timeline still needs a repaint when the
    // setting is off.
    if (row >= 0 && !Settings().highlightLineMouseOver && inTimeline(point) != inTimeline(lastPointer_))
      InvalidateRow(row);
  } else {
    InvalidateRow(hoverRow_);
    InvalidateRow(row);
    hoverRow_ = row;
  }
  // This has to come last: the note search and the edge test above compare the new point with the
  // previous one.
  lastPointer_ = point;
}

// The cursor comes in window coordinates and is made relative to the pane. When there is no window
// or position, the point (-1, -1) lies outside every row and clears the hover.
void NotesRegion::RefreshHoverAtCursor() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Point at{-1, -1};
  if (WidgetWindow* window = Window(); window != nullptr && window->CursorClientPosition(at)) {
    const Point origin = AbsolutePosition();
    at = {at.x - origin.x, at.y - origin.y};
  } else {
    at = {-1, -1};
  }
  UpdateHover(token, at);
}

void NotesRegion::OnMouseLeave() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // A negative y matches no row, so the highlight and the hover note go, except for what a running
  // drag keeps.
  UpdateHover(token, {-1, -1});
}

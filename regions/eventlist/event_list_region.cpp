/*
 * Keeps one list row for each event of the edited object that starts in the visible range.
 * ComputeRangeColumns refills the list, while OnEventsChanged patches a single row through
 * InsertRow or RemoveRow, or marks the rows stale and posts a refill. Rows hold bare event
 * pointers, so RowEvent returns null while rowsStale_ is set, and only ComputeRangeColumns clears
 * that flag. In the other direction, SelectRowEvent writes a row's selection into the event under
 * the exclusive lock.
 */
#include "regions/eventlist/event_list_region.h"

#include <algorithm>

#include "editor/profiles/event_list_region_type.h"
#include "editor/view/editor_view.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "regions/eventlist/event_list_control.h"

EventListColumns LayOutEventListColumns(const EventListTextWidths& widths, const EventListRegionType& settings) {
  EventListColumns columns;
  // Must match the steps DrawPosition takes: the 8 is its two gaps of 4, after the bar and after
  // the division. With widths of 35, 25 and 21 the column is 89; a percent text of 25 makes it
  // 118, and a bar of 40 makes it 162.
  columns.position = widths.step + widths.division + widths.bar + 8;
  if (settings.percentMode != PercentMode::kBar) columns.position += widths.percent + 4;
  if (settings.percentMode != PercentMode::kValue) columns.position += settings.barWidth + 4;
  columns.kind = widths.kind + 10;
  return columns;
}

EventListRegion::EventListRegion(EventListRegionType& descriptor)
    : TimelineRegion(descriptor), list_(std::make_unique<EventListControl>(*this)) {
  id = kRegionId;
  list_->SetRowHeight(kRowHeight);
  list_->SetParent(this);
  SetFocusChild(list_.get());
}

// The list refers back to this pane, so it is destroyed while the pane is still whole. Left to
// member destruction, it would go after the members declared below it.
EventListRegion::~EventListRegion() { list_.reset(); }

const EventListRegionType& EventListRegion::Settings() const noexcept {
  return static_cast<const EventListRegionType&>(*Descriptor());
}

Event* EventListRegion::RowEvent(std::int32_t row) const noexcept {
  const auto& rows = list_->Rows();
  // The stale flag is tested before a row's pointer is handed out, since that event may be gone. A
  // row of -1 gives null too.
  if (rowsStale_ || row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  return static_cast<Event*>(rows[static_cast<std::size_t>(row)].data);
}

void EventListRegion::OnShown(bool shown) {
  if (!shown) list_->Clear();
  TimelineRegion::OnShown(shown);
}

void EventListRegion::Paint(Painter& painter, const Rect& clip) { PaintSideColumn(painter, clip); }

void EventListRegion::Rebuild() {
  list_->SetRect({0, 0, RectRef().width, RectRef().height});
  // The order matters: the columns are computed from the widths measured just before.
  widths_ = MeasureTexts();
  columns_ = LayOutEventListColumns(widths_, Settings());
  list_->InvalidateAll();
}

void EventListRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  if (!IsShown()) return;
  // The division the positions are shown in follows the grid.
  if (EditorView* view = View()) rebuildCallback.ConnectTo(view->SnapChanged);
}

void EventListRegion::ComputeRangeColumns(LockToken& token) {
  TimelineRegion::ComputeRangeColumns(token);
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  if (object == nullptr) {
    list_->Clear();
    list_->SetVisible(false);
    // An empty list names no events, so it is not stale.
    rowsStale_ = false;
    return;
  }
  if (!IsShown()) return;
  if (!list_->IsVisible()) {
    list_->SetVisible(true);
    list_->InvalidateAll();
  }
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t end = view->GetObjectVisibleEnd();
  // Every change of the object, a selection made in this list too, rebuilds
  // the rows: the keys go on from the focus and current rows' events while
  // they are listed, and the list stays where it was scrolled to.
  const Event* focusEvent = RowEvent(list_->FocusRow());
  // Both events are looked up before Clear drops the rows, and are only compared by address
  // afterwards, never read. If the rows were stale both are null, and no row is matched again.
  const Event* currentEvent = RowEvent(list_->CurrentRow());
  const std::int32_t scrollPosition = list_->ScrollPosition();
  std::int32_t focusRow = -1;
  std::int32_t currentRow = -1;
  list_->BeginUpdate();
  list_->Clear();
  auto& rows = list_->Rows();
  Event* event = object->FirstEvent();
  while (event != nullptr && event->position < start) event = object->NextEvent(event);
  // The range includes its start and excludes its end. An event that begins before the start is
  // not listed, even if its length reaches into the range. Stopping at the end relies on the
  // events being in position order.
  for (; event != nullptr && event->position < end; event = object->NextEvent(event)) {
    const auto row = static_cast<std::int32_t>(rows.size());
    rows.push_back({event, false});
    if (event->IsSelected()) list_->SetRowState(row, true, false);
    if (event == focusEvent) focusRow = row;
    if (event == currentEvent) currentRow = row;
  }
  rowsStale_ = false;
  list_->EndUpdate();
  list_->SetScrollPosition(scrollPosition);
  if (currentRow >= 0) list_->SetCurrentRow(currentRow);
  if (focusRow >= 0) list_->ScrollToRow(focusRow);
}

void EventListRegion::OnEventsChanged() {
  const EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* object = view->GetEditedObject(token);
  if (object == nullptr) return;
  const std::int32_t flags = object->GetChangeFlags();
  // A change flagged as a batch is not patched, since only one event can be asked for below.
  const bool single = (flags & change_flags::kBatchOpened) == 0;
  const bool inserted = single && (flags & change_flags::kContentMask) == change_flags::kInserted;
  const bool removed = single && (flags & change_flags::kContentMask) == change_flags::kRemoved;
  if ((flags & change_flags::kContentMask) == 0) return;  // selection only: the list shows it at its next rebuild
  // Patching needs a lone insertion or removal, committed on the GUI thread, onto rows that are
  // current. Everything else waits for the refill.
  if (std::this_thread::get_id() != guiThread_ || !(inserted || removed) || rowsStale_) {
    // The rows may name events that are about to go: nothing reads them
    // until the rebuild.
    rowsStale_ = true;
    rangeColumnsListener.Post();
    return;
  }
  auto* event = const_cast<Event*>(object->GetChangeEvent());
  if (event == nullptr) return;
  if (inserted) {
    // The same half-open range as in ComputeRangeColumns, so a patched list equals a refilled one.
    if (event->position >= view->GetObjectVisibleStart() && event->position < view->GetObjectVisibleEnd())
      InsertRow(event);
  } else {
    // Needs no range test, as RemoveRow ignores an event that has no row.
    RemoveRow(event);
  }
}

void EventListRegion::InsertRow(Event* event) {
  auto& rows = list_->Rows();
  // Before the row of the first listed event that follows it.
  auto at = rows.end();
  if (const EditorView* view = View()) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (Sequence* object = view->GetEditedObject(token)) {
      // Tries each following event until one has a row. With rows A, B, D and a new C before D, D
      // is found at index 2 and C goes there. If none is found before the range ends, the row goes
      // last.
      for (const Event* next = object->NextEvent(event); next != nullptr && at == rows.end();
           next = object->NextEvent(next)) {
        if (next->position >= view->GetObjectVisibleEnd()) break;
        at = std::find_if(rows.begin(), rows.end(), [next](const ListRow& row) { return row.data == next; });
      }
    }
  }
  // Taken before the insertion, which invalidates the iterator.
  const auto index = static_cast<std::int32_t>(at - rows.begin());
  rows.insert(at, {event, false});
  FinishRowChange();
  if (event->IsSelected()) list_->SetRowState(index, true, false);
}

void EventListRegion::RemoveRow(const Event* event) {
  const std::int32_t row = list_->RowOfData(event);
  if (row < 0) return;
  auto& rows = list_->Rows();
  const bool selected = rows[static_cast<std::size_t>(row)].selected;
  // Deselected while the index still names this row; after the erase it would name the next one.
  if (selected) list_->SetRowState(row, false, false);
  rows.erase(rows.begin() + row);
  FinishRowChange();
}

void EventListRegion::FinishRowChange() {
  if (list_->IsUpdating()) return;
  list_->UpdateScrollRange();
  list_->InvalidateAll();
}

void EventListRegion::SelectRowEvent(std::int32_t row, bool selected) {
  const EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view->GetEditedObject(token);
  // Looked up once the lock is held, because another thread's commit may have made the rows stale
  // during the wait.
  Event* event = RowEvent(row);
  // An event already in the wanted state opens no edit.
  if (object == nullptr || event == nullptr || event->IsSelected() == selected) return;
  EventEditScope scope(token, *object);
  scope.Begin();
  scope.SetSelected(event, selected);
  scope.Commit();
}

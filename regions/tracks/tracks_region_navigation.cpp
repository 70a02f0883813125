// The Tracks pane's navigation keys: Left and Right step to the focus
// event's neighbours on its track (tempo and marker events to their own
// kind) or, without a focus event, to the parent or the first event or
// child of the focus track; Up and Down step to the nearest event of the
// nearest row above or below (or to the neighbouring row's track); End
// brings the selected events' rows into view, Home their time. Whatever
// a key chooses is shown with an animated scroll.
#include <algorithm>
#include <cstdint>

#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/tracks/track.h"
#include "regions/tracks/event_zones.h"
#include "regions/tracks/tracks_region.h"

namespace {

// Moves the focus event or focus track in response to the arrow keys and scrolls the view to show
// it. NavigateByKey picks a target under a shared lock, releases it, and then passes an event to
// SelectAndShow, which takes the exclusive lock, or a track to FocusTrack. The StepAlongTrack and
// StepAcrossRows helpers do the searching and skip selected events, while the ViewStart helpers
// compute a horizontal position and change nothing. Scrolling starts after the locks are gone, and
// only if the position would really change.
constexpr int kArrowLeft = 0x25, kArrowUp = 0x26, kArrowRight = 0x27, kArrowDown = 0x28, kEndKey = 0x23, kHomeKey = 0x24;

// These kinds are walked through the arrangement instead of a track's list, and choosing one
// leaves the focus track alone.
bool IsObjectPointEvent(const Event& event) {
  return event.Kind() == EventKind::Tempo || event.Kind() == EventKind::Marker;
}

// A null track stays null through the cast, so callers have to test the result.
Track* TrackOf(const Event& event) { return static_cast<Track*>(event.GetTrack()); }

// The unselected event nearest to the position on the track: the last one
// starting at or before it and the first one after it; the later one wins
// only when it lies nearer (the mean of the two starts before the position).
Event* NearestUnselectedOn(const Track& track, std::int64_t position) {
  Event* before = nullptr;
  Event* after = nullptr;
  for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) {
    if (e->IsSelected()) continue;
    if (e->position <= position) {
      before = e;
    } else {
      after = e;
      // Stopping here relies on the track's list being ordered by position.
      break;
    }
  }
  if (before == nullptr || after == nullptr) return before != nullptr ? before : after;
  // With starts at 100 and 200 the mean is 150: position 160 takes the later event, while 150 is a
  // tie and stays with the earlier one.
  return (before->position + after->position) / 2 < position ? after : before;
}

}  // namespace

// Null for a hidden track as well as for one without a row. A result is always an element of
// rows_, which lets callers search for its index without an end check.
TracksRegion::Row* TracksRegion::ShownRowOf(const Track* track) const noexcept {
  if (track == nullptr || track->hidden) return nullptr;
  for (const auto& row : rows_)
    if (row->GetTrack() == track) return row.get();
  return nullptr;
}

// Gives the view start that shows the event with the least change, or the present start if it
// already fits. The result is not below 0.
std::int64_t TracksRegion::ViewStartForEvent(LockToken& token, const Event& event) const {
  const EditorView* view = View();
  if (view == nullptr) return 0;
  const std::int64_t start = view->GetObjectVisibleStart();
  const std::int64_t length = view->GetObjectVisibleLength();
  if (length <= 0) return start;
  if (event.IsSource()) {
    std::int64_t result = start;
    if (event.position < start || event.position >= start + length) result = event.position;
    // With the view at 0 and 1000 long, an event from 900 to 1300 gives min(300, 900), so 300
    // shows all of it. One from 900 to 2500 gives min(1500, 900): it is too long to fit, so its
    // start wins.
    if (event.End() > result + length) result = std::min(event.End() - length, event.position);
    return std::max<std::int64_t>(0, result);
  }
  // Point events keep a right margin of an eighth of the view; labels of
  // Param and SysEx events keep their label column inside it too.
  const std::int64_t usable = length - length / 8;
  std::int64_t right = event.position;
  if (!IsObjectPointEvent(event)) {
    // The label column has a fixed pixel width, so its end is found by going to pixels, adding the
    // width and coming back.
    const int x = view->ObjectTimeToX(token, event.position);
    const std::int64_t labelEnd = view->FromViewTime(token, view->XToTime(x + kLabelColumnWidth));
    right = std::max(right, labelEnd);
  }
  std::int64_t result = start;
  if (right > start + usable) result = right - usable;
  // Comes after the right-hand correction, so the event's own position stays visible even when its
  // label is wider than the usable part.
  if (event.position < result) result = event.position;
  return std::max<std::int64_t>(0, result);
}

// With 1000 to 1500 visible, a range from 1400 to 1600 gives 1100 and one from 800 to 900 gives
// 800. A range longer than the view is shown from its start, and one already inside it changes
// nothing.
std::int64_t TracksRegion::ViewStartForRange(std::int64_t start, std::int64_t end) const {
  const EditorView* view = View();
  if (view == nullptr) return start;
  const std::int64_t visible = view->GetObjectVisibleStart();
  const std::int64_t length = view->GetObjectVisibleLength();
  if (start >= visible && end <= visible + length) return visible;
  if (end - start > length || start < visible) return start;
  return end - length;
}

// A null row leaves the vertical position alone. No animation starts when both targets equal the
// present position.
void TracksRegion::ShowStartAndRow(std::int64_t start, const Row* row) {
  EditorView* view = View();
  if (view == nullptr) return;
  const int top = row != nullptr ? ScrollTopForRow(*row) : scrollTop_;
  if (start != view->GetObjectVisibleStart() || top != scrollTop_) AnimateScrollTo(start, scrollTop_, top);
}

// Returns the nearest unselected event in the given direction, or null at the end of the list.
// Tempo and marker events search the whole arrangement for their own kind, others just their
// track.
Event* TracksRegion::StepAlongTrack(LockToken&, Arrangement& arrangement, Event& focus, bool next) const {
  if (IsObjectPointEvent(focus)) {
    for (Event* e = next ? arrangement.NextEvent(&focus) : arrangement.PreviousEvent(&focus); e != nullptr;
         e = next ? arrangement.NextEvent(e) : arrangement.PreviousEvent(e))
      if (e->kind == focus.kind && !e->IsSelected()) return e;
    return nullptr;
  }
  const Track* track = TrackOf(focus);
  if (track == nullptr) return nullptr;
  for (Event* e = next ? track->events.Next(&focus) : track->events.Prev(&focus); e != nullptr;
       e = next ? track->events.Next(e) : track->events.Prev(e))
    if (!e->IsSelected()) return e;
  return nullptr;
}

Event* TracksRegion::StepAcrossRows(LockToken&, Event& focus, bool down) const {
  const Row* own = ShownRowOf(TrackOf(focus));
  if (own == nullptr) return nullptr;
  std::size_t at = 0;
  while (rows_[at].get() != own) ++at;
  const auto count = static_cast<std::ptrdiff_t>(rows_.size());
  // The index is signed so that the upward walk can reach -1 and stop.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(at) + (down ? 1 : -1); i >= 0 && i < count; i += down ? 1 : -1) {
    const Track* track = rows_[static_cast<std::size_t>(i)]->GetTrack();
    if (track == nullptr || track->hidden) continue;
    // A row with no unselected event is passed over and the search goes on to the next one.
    if (Event* found = NearestUnselectedOn(*track, focus.position)) return found;
  }
  return nullptr;
}

// Selects under the exclusive lock and works out the view start there, since the time conversion
// needs the token; the scroll follows once the lock is released.
void TracksRegion::SelectAndShow(Event* event) {
  EditorView* view = View();
  if (view == nullptr || event == nullptr) return;
  std::int64_t start = 0;
  const Row* row = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return;
    // Tempo and marker events keep the focus track, and with row left null the view does not move
    // vertically for them.
    if (Track* track = TrackOf(*event); track != nullptr && !IsObjectPointEvent(*event)) {
      arrangement->SetFocusTrack(token, track);
      row = ShownRowOf(track);
    }
    view->SelectSingleEvent(token, event);
    start = ViewStartForEvent(token, *event);
  }
  ShowStartAndRow(start, row);
}

void TracksRegion::ShowSelectedRows() {
  int target = scrollTop_;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return;
    // With nothing selected the key scrolls back to the top.
    if (arrangement->GetSelectedEventCount() == 0) {
      target = 0;
    } else {
      int top = INT32_MAX;
      int bottom = INT32_MIN;
      // Used here just to walk the selection, without Begin or Commit, so the shared lock is
      // enough.
      EventEditScope scope(token, *arrangement);
      for (Event* e = FirstSelectedEvent(scope); e != nullptr; e = NextSelectedEvent(scope, e)) {
        const Row* row = e->HasTrack() ? ShownRowOf(TrackOf(*e)) : nullptr;
        if (row == nullptr) continue;
        top = std::min(top, row->rect.y);
        bottom = std::max(bottom, row->rect.Bottom());
      }
      // No selected event has a shown row, so there is nothing to bring into view.
      if (top == INT32_MAX) return;
      const int height = RectRef().height;
      // Rows from 300 to 400 in a pane 200 high are centred: 350 - 100 = 250. Rows that do not fit
      // are shown from the topmost one.
      target = bottom - top < height ? std::max(0, (top + bottom) / 2 - height / 2) : top;
    }
  }
  EditorView* view = View();
  if (view != nullptr && target != scrollTop_) AnimateScrollTo(view->GetObjectVisibleStart(), scrollTop_, target);
}

void TracksRegion::ShowSelectionExtent() {
  EditorView* view = View();
  if (view == nullptr) return;
  std::int64_t start = 0;
  std::int64_t end = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr || !arrangement->GetSelectionExtent(start, end)) return;
  }
  const std::int64_t length = view->GetObjectVisibleLength();
  // An extent from 4000 to 5000 in a view of 2000 is centred at 3500; one from 200 to 400 would
  // give -700 and is held at 0. An extent as long as the view or longer starts at its beginning.
  const std::int64_t target = end - start < length ? std::max<std::int64_t>(0, (start + end) / 2 - length / 2) : start;
  if (target != view->GetObjectVisibleStart()) AnimateScrollTo(target, scrollTop_, scrollTop_);
}

// Returns true for the six navigation keys even when nothing can be chosen, and false for others.
bool TracksRegion::NavigateByKey(int virtualKey) {
  if (virtualKey == kEndKey) {
    ShowSelectedRows();
    return true;
  }
  if (virtualKey == kHomeKey) {
    ShowSelectionExtent();
    return true;
  }
  if (virtualKey != kArrowLeft && virtualKey != kArrowRight && virtualKey != kArrowUp && virtualKey != kArrowDown) return false;
  Event* chosen = nullptr;
  Track* focusTrack = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = EditedArrangement(token);
    if (arrangement == nullptr) return true;
    Track* track = arrangement->GetFocusTrack();
    if (Event* focus = arrangement->GetCurrentEvent()) {
      if (virtualKey == kArrowLeft || virtualKey == kArrowRight)
        chosen = StepAlongTrack(token, *arrangement, *focus, virtualKey == kArrowRight);
      else if (focus->HasTrack())
        chosen = StepAcrossRows(token, *focus, virtualKey == kArrowDown);
    } else if (track != nullptr) {
      if (virtualKey == kArrowLeft) {
        // Hidden parents and the master track are stepped over, and the climb goes on above them.
        for (Track* t = track->GetParent(); t != nullptr && focusTrack == nullptr; t = t->GetParent())
          if (!t->hidden && t != &arrangement->MasterTrack()) focusTrack = t;
      } else if (virtualKey == kArrowRight) {
        chosen = track->FirstEvent();
        // Children are considered only when the track has no event, and the first one not hidden
        // is taken.
        for (Track* c = chosen == nullptr ? track->FirstChild() : nullptr; c != nullptr && focusTrack == nullptr;
             c = track->NextChild(c))
          if (!c->hidden) focusTrack = c;
      } else if (const Row* own = ShownRowOf(track)) {
        std::size_t at = 0;
        while (rows_[at].get() != own) ++at;
        const bool down = virtualKey == kArrowDown;
        // At the first or last row there is no neighbour and the focus stays. With three rows and
        // at equal to 2, Down tests 3 < 3 and chooses nothing.
        if (down ? at + 1 < rows_.size() : at > 0) focusTrack = rows_[down ? at + 1 : at - 1]->GetTrack();
      }
    }
  }
  if (chosen != nullptr) {
    SelectAndShow(chosen);
  } else if (focusTrack != nullptr) {
    // The focus has to be set before the scroll, which goes to whichever track holds it.
    FocusTrack(focusTrack);
    ScrollToFocusTrack();
  }
  return true;
}

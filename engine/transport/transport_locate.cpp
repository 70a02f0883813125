// Locating: the play position moves back or forward by a grid step or a
// second, or to the nearest boundary (marker, end, selection, loop and
// punch), and the editor view follows it.

#include <algorithm>

#include "engine/transport/transport_controller.h"
#include "engine/transport/transport_view.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"

namespace {

// Relies on events being ordered by position: the walk ends at the first one at or after the
// position, and the last marker passed is the nearest. A marker exactly at the position does not
// count.
const Event* LastMarkerBefore(const Sequence& sequence, std::int64_t position) {
  const Event* found = nullptr;
  for (const Event* e = sequence.FirstEvent(); e != nullptr && e->position < position; e = sequence.NextEvent(e))
    if (e->Kind() == EventKind::Marker) found = e;
  return found;
}

// Includes a marker exactly at the position, so a caller looking strictly beyond p passes p + 1.
const Event* FirstMarkerFrom(const Sequence& sequence, std::int64_t position) {
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e))
    if (e->Kind() == EventKind::Marker && e->position >= position) return e;
  return nullptr;
}

// Every boundary of the edited object's selection and of the object's
// loop and punch ranges that are on, in the object's time.
template <class Visit>
void VisitBoundaries(Sequence* object, Sequence* edited, TransportView* view, Visit visit) {
  // The callback sees boundaries in no useful order and on both sides of the play position; the
  // callers filter them.
  std::int64_t start = 0, end = 0;
  if (edited->GetSelectionExtent(start, end)) {
    if (edited != object) {
      start = view->ToViewTime(start);
      end = view->ToViewTime(end);
    }
    visit(start);
    visit(end);
  }
  if (object->IsLoopEnabled()) {
    visit(object->GetLoopStart());
    visit(object->GetLoopEnd());
  }
  if (object->IsPunchInEnabled()) visit(object->GetPunchStart());
  if (object->IsPunchOutEnabled()) visit(object->GetPunchEnd());
}

}  // namespace

// Finds the largest boundary strictly below p, or 0 if there is none. With p = 1000, a marker at
// 400 and a loop from 600 to 1200, the marker sets q to 400 and the loop start raises it to 600.
std::int64_t TransportController::PreviousBoundary(Sequence* object, std::int64_t p, TransportView* view) {
  Sequence* edited = EditedObjectOf(object, view);
  std::int64_t q = 0;
  if (object->GetEndPosition() < p) {
    q = object->GetEndPosition();
  } else if (const Event* marker = LastMarkerBefore(*object, p)) {
    q = marker->position;
  }
  if (edited != object) {
    // The edited object is searched in its own time, and its result is converted back before the
    // two are compared.
    const std::int64_t d = view->FromViewTime(p);
    if (edited->GetEndPosition() < d) {
      q = std::max(q, view->ToViewTime(edited->GetEndPosition()));
    } else if (const Event* marker = LastMarkerBefore(*edited, d)) {
      q = std::max(q, view->ToViewTime(marker->position));
    }
  }
  VisitBoundaries(object, edited, view, [&](std::int64_t x) {
    if (x < p && x > q) q = x;
  });
  return q;
}

// Finds the smallest boundary strictly above p. In the comparisons below, c == p means that no
// candidate has been found yet.
std::int64_t TransportController::NextBoundary(Sequence* object, std::int64_t p, TransportView* view) {
  Sequence* edited = EditedObjectOf(object, view);
  const Event* marker = FirstMarkerFrom(*object, p + 1);
  // An end that lies before p is raised to p, which marks it as no candidate.
  std::int64_t c = std::max(marker != nullptr ? marker->position : object->GetEndPosition(), p);
  if (edited != object) {
    std::int64_t d = view->FromViewTime(p);
    // Conversion can land on a time that still displays at or before p. One step further keeps a
    // marker at p itself from being found again, which would leave the cursor stuck.
    if (view->ToViewTime(d) <= p) ++d;
    const Event* own = FirstMarkerFrom(*edited, d);
    const std::int64_t v = view->ToViewTime(own != nullptr ? own->position : edited->GetEndPosition());
    if (v > p && (c == p || v < c)) c = v;
  }
  VisitBoundaries(object, edited, view, [&](std::int64_t x) {
    if (x > p && (c == p || x < c)) c = x;
  });
  // With no boundary beyond p this is p itself, and the position stays.
  return c;
}

void TransportController::ShowPosition(Sequence* object, std::int64_t q, TransportView* view) {
  SetPosition(object, q);
  if (view == nullptr) return;
  const std::int64_t start = view->VisibleStart(), length = view->VisibleLength();
  // Scrolls just far enough and keeps the visible length: a view from 1000 with length 400 shows
  // 1100 to 1500 for q = 1500.
  if (q < start) {
    view->SetTimeRange(q, length);
  } else if (q > start + length) {
    view->SetTimeRange(q - length, length);
  }
}

void TransportController::LocateBackward(LockToken& token, Sequence* object, bool toMarker, TransportView* view) {
  if (object == nullptr) return;
  // The display position is the stored one while a relocation is pending, so quick repeated steps
  // add up instead of starting again from the playing position.
  const std::int64_t p = GetDisplayPosition(token, object);
  if (p <= 0) return;
  std::int64_t q = 0;
  if (toMarker) {
    q = PreviousBoundary(object, p, view);
  } else if (object->IsTickBased()) {
    // Starting one tick lower makes a position on a grid line move to the line before it.
    q = SnapToGridFloor(object, p - 1, view != nullptr ? view->SnapGrid() : 0);
  } else {
    // Positions that are not tick-based count samples, so the sample rate is one second. Less than
    // a second from the start this goes negative and is clamped below.
    q = p - object->EffectiveSampleRate();
  }
  ShowPosition(object, std::max<std::int64_t>(q, 0), view);
}

void TransportController::LocateForward(LockToken& token, Sequence* object, bool toMarker, TransportView* view) {
  if (object == nullptr) return;
  const std::int64_t p = GetDisplayPosition(token, object);
  std::int64_t q = 0;
  if (toMarker) {
    q = NextBoundary(object, p, view);
  } else if (object->IsTickBased()) {
    // The extra tick moves a position on a grid line to the next line. Nothing here limits the
    // result to the object's end.
    q = SnapToGridCeil(object, p + 1, view != nullptr ? view->SnapGrid() : 0);
  } else {
    q = p + object->EffectiveSampleRate();
  }
  ShowPosition(object, q, view);
}

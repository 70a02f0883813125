/*
 * Keeps the ruler's layout data in step with the view and the model: its height, bar labels, range
 * flags and cursor marks. Rebuild derives the range kind and clock row from the switches and the
 * height, and ComputeRangeColumns then fills the label table and places the three flags whenever
 * the time axis is worked out anew. Segment, punch and loop changes replace just their own flag.
 * With the auto-hide switch on, signals from the view lead to a height check, and a layout is
 * posted when the ruler has to appear or vanish.
 */
#include "regions/ruler/time_ruler_region.h"

#include <algorithm>
#include <utility>

#include "editor/profiles/time_ruler_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"

namespace {

using S = TimeRulerRegionType;

// A local static is built on first use, so a look can be set during start-up whatever the
// initialization order. While it is empty, CurrentTimeRulerLook returns the struct's defaults.
std::function<TimeRulerLook()>& LookSource() {
  static std::function<TimeRulerLook()> source;
  return source;
}

}  // namespace

// A null object gives false, since dynamic_cast of null is null; OwnerRangeFlag relies on this
// before it reads the owner.
bool OwnsPunchAndLoop(const Sequence* top) {
  return dynamic_cast<const Arrangement*>(top) != nullptr || dynamic_cast<const Sound*>(top) != nullptr;
}

void SetTimeRulerLook(std::function<TimeRulerLook()> look) { LookSource() = std::move(look); }

TimeRulerLook CurrentTimeRulerLook() { return LookSource() ? LookSource()() : TimeRulerLook{}; }

TimeRulerRegion::TimeRulerRegion(TimeRulerRegionType& descriptor) : TimelineRegion(descriptor) { id = kRegionId; }

TimeRulerRegion::~TimeRulerRegion() {
  // Both callbacks hold a raw pointer to this region, so they are cut off while it is still whole.
  autoHideListener.DisconnectFromAll();
  sampleRateListener.DisconnectFromAll();
}

// Needs a descriptor, unlike Switch, which reads a missing one as all switches off.
const TimeRulerRegionType& TimeRulerRegion::Settings() const noexcept {
  return static_cast<const TimeRulerRegionType&>(*Descriptor());
}

bool TimeRulerRegion::Switch(std::size_t which) const noexcept {
  const RegionType* descriptor = Descriptor();
  return descriptor != nullptr && static_cast<const TimeRulerRegionType*>(descriptor)->switches[which];
}

// ---------------------------------------------------------------------------
// Height and hiding.

bool TimeRulerRegion::HidesNow(LockToken& token, const EditorView& view) const {
  // Only a ruler devoted to a single range can hide. Each branch tests just the later ranges, as
  // the earlier ones have already returned: with punch and loop both on, the punch branch gives
  // false and the ruler stays. A ruler showing the cursor, or no range at all, stays as long as
  // there is an object.
  const Sequence* edited = view.GetEditedObject(token);
  const Sequence* top = view.GetOuterObject() != nullptr ? view.GetOuterObject() : edited;
  if (top == nullptr) return true;
  const bool cursor = Switch(S::kShowCursor);
  const bool segment = Switch(S::kShowSegment);
  const bool punch = Switch(S::kShowPunch);
  const bool loop = Switch(S::kShowLoop);
  if (segment) return !cursor && !punch && !loop && edited->GetSelectionEnd() <= 0;
  if (punch) return !cursor && !loop && !top->IsPunchInEnabled() && !top->IsPunchOutEnabled();
  if (loop) return !cursor && !top->IsLoopEnabled();
  return false;
}

// Zero means hidden and skips every floor below. Otherwise the descriptor's limits come first and
// the text and row floors last, so the floors can exceed the maximum: with limits of 20 and text
// heights of 16 and 12, a ruler with clock times above its bars gets 28.
int TimeRulerRegion::ClampHeight(const TimelineView& host, int height) const {
  const auto* view = dynamic_cast<const EditorView*>(&host);
  if (Switch(S::kAutoHide) && view != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (HidesNow(token, *view)) return 0;
  }
  if (const RegionType* descriptor = Descriptor())
    height = std::max(std::min(height, descriptor->maxHeight), descriptor->minHeight);
  const TimeRulerLook look = CurrentTimeRulerLook();
  if (Switch(S::kShowNumbers) && Switch(S::kShowClockAboveBars))
    height = std::max(height, look.normalTextHeight + look.smallTextHeight);
  return std::max(height, look.rowHeight);
}

void TimeRulerRegion::OnShown(bool shown) {
  if (shown) {
    // Drops labels from an earlier showing; ComputeRangeColumns fills the table again.
    labels_.count = 0;
    OnAutoHideSignal();
  } else {
    autoHideListener.DisconnectFromAll();
  }
  TimelineRegion::OnShown(shown);
}

void TimeRulerRegion::ConnectAutoHideSignals() {
  // Starts from nothing each time, so repeated calls never connect a signal twice and switches
  // turned off lose theirs.
  autoHideListener.DisconnectFromAll();
  EditorView* view = View();
  if (!Switch(S::kAutoHide) || view == nullptr) return;
  // Needed whichever range is shown, as another object brings its own range state.
  autoHideListener.ConnectTo(view->ObjectChanged);
  if (Switch(S::kShowSegment)) autoHideListener.ConnectTo(view->SelectionChanged);
  if (Switch(S::kShowPunch)) autoHideListener.ConnectTo(view->PunchChanged);
  if (Switch(S::kShowLoop)) autoHideListener.ConnectTo(view->LoopChanged);
}

void TimeRulerRegion::OnAutoHideSignal() {
  ConnectAutoHideSignals();
  EditorView* view = View();
  // Posts only when the height would really change, which keeps a settled layout from triggering
  // another. A hidden ruler has height 0, and the floors in ClampHeight make the two differ once
  // its range is back.
  if (view != nullptr && ClampHeight(*view, RectRef().height) != RectRef().height) view->LayoutChanged.Post();
}

void TimeRulerRegion::Rebuild() {
  rangeKind_ = Switch(S::kShowCursor)    ? RulerRangeKind::kCursor
               : Switch(S::kShowSegment) ? RulerRangeKind::kSegment
               : Switch(S::kShowPunch)   ? RulerRangeKind::kPunch
               : Switch(S::kShowLoop)    ? RulerRangeKind::kLoop
                                         : RulerRangeKind::kCursor;
  ConnectAutoHideSignals();
  clockRowBottom_ = 0;
  if (Switch(S::kShowNumbers) && Switch(S::kShowClockAboveBars)) {
    const TimeRulerLook look = CurrentTimeRulerLook();
    // Finds the lowest clock row bottom that fits the small text, tolerating up to two missing
    // pixels. With text heights 16 and 12, a pane of 28 leaves 12 and gives 13, panes of 27 and 26
    // also give 13, and at 25 no step fits and the value stays 0.
    const int d = RectRef().height - look.normalTextHeight;
    for (int extra = 1; extra <= 3 && clockRowBottom_ == 0; ++extra)
      if (d + extra - 1 >= look.smallTextHeight) clockRowBottom_ = d + extra;
  }
}

void TimeRulerRegion::ConnectSignals(LockToken& token) {
  sampleRateListener.DisconnectFromAll();
  TimelineRegion::ConnectSignals(token);
  EditorView* view = View();
  if (!IsShown() || view == nullptr) return;
  // Clock labels depend on the sample rate, so a change posts a new computation of the columns;
  // objects that count ticks need no such connection.
  if (Sequence* object = view->GetEditedObject(token); object != nullptr && !object->IsTickBased())
    sampleRateListener.ConnectTo(object->SampleRateChanged);
}

// ---------------------------------------------------------------------------
// Labels and flags.

void TimeRulerRegion::ComputeRangeColumns(LockToken& token) {
  EditorView* view = View();
  if (view == nullptr || RectRef().height == 0) return;
  TimelineRegion::ComputeRangeColumns(token);
  const Sequence* top = RangeOwner(token);
  // Cleared for every object, so one that counts samples ends up with an empty table and not the
  // previous object's bars.
  labels_.count = 0;
  if (top != nullptr && top->IsTickBased()) {
    BarLabelRequest request;
    request.axis = &view->Axis();
    request.objectLength = view->GetObjectVisibleLength();
    request.signatures = dynamic_cast<const Arrangement*>(top);
    request.showNumbers = Switch(S::kShowNumbers);
    // Microseconds to hundredths: 2500000 becomes 250. The lambda refers to the caller's token, so
    // the request must not outlive this call.
    request.hundredthsAt = [&token, top](std::int64_t t) { return top->ToMicroseconds(token, t) / 10000; };
    BuildBarLabels(request, labels_);
  }
  // The flags are placed from view columns, which have just changed even if the ranges themselves
  // have not.
  OnSegmentChanged();
  OnPunchChanged();
  OnLoopChanged();
  // The view may have scrolled under a resting pointer, so the hover time is taken again from the
  // pointer's last column.
  if (hover_ != RulerHoverPart::kNone) {
    view->SetHoverTime(SnapTime(token, view->ColumnTime(pointerX_), false));
  }
  Invalidate(TimeArea());
}

void TimeRulerRegion::PlaceFlag(int index, std::optional<RangeFlagZone> flag) {
  const Rect area = TimeArea();
  // Both the old and the new place need repainting, so this runs before the old flag is
  // overwritten.
  for (const auto* zone : {&flags_[index], &flag}) {
    if (!zone->has_value()) continue;
    Rect r = (*zone)->rect;
    if (IntersectRect(r, area)) Invalidate(r);
  }
  flags_[index] = std::move(flag);
}

std::optional<RangeFlagZone> TimeRulerRegion::SegmentFlag(LockToken& token) const {
  const EditorView* view = View();
  const Sequence* edited = view != nullptr ? view->GetEditedObject(token) : nullptr;
  if (edited == nullptr || !Switch(S::kShowSegment) || edited->GetSelectionEnd() < 1) return std::nullopt;
  const std::int64_t start = edited->GetSelectionStart();
  const std::int64_t end = edited->GetSelectionEnd();
  // Touching is not overlapping: a segment of 0 to 100 has no flag in a view that starts at 100.
  // The test uses the object's visible range because the segment is in object time.
  if (!(start < view->GetObjectVisibleEnd() && view->GetObjectVisibleStart() < end)) return std::nullopt;
  return RangeFlagZone::Over(view->ObjectTimeToXClamped(token, start), view->ObjectTimeToXClamped(token, end),
                             RangeFlagZone::kGripWidth, RangeFlagZone::kGripWidth, RectRef().height);
}

std::optional<RangeFlagZone> TimeRulerRegion::OwnerRangeFlag(LockToken& token, bool punch) const {
  const EditorView* view = View();
  const Sequence* top = RangeOwner(token);
  if (view == nullptr || !OwnsPunchAndLoop(top) || !Switch(punch ? S::kShowPunch : S::kShowLoop)) return std::nullopt;
  std::int64_t start = punch ? top->GetPunchStart() : top->GetLoopStart();
  std::int64_t end = punch ? top->GetPunchEnd() : top->GetLoopEnd();
  int startGrip = RangeFlagZone::kGripWidth;
  int endGrip = RangeFlagZone::kGripWidth;
  if (punch) {
    const bool in = top->IsPunchInEnabled();
    const bool out = top->IsPunchOutEnabled();
    // With one side enabled the range is open on the other. Punch in at 1000 with punch out off
    // and the view ending at 5000 gives 1000 to 5000 with a grip at the start only; punch out
    // alone starts from 0. With both or neither enabled, the stored boundaries and both grips are
    // kept.
    if (in != out) {
      if (!in) start = 0;
      if (!out) end = view->GetVisibleEnd();
    }
    startGrip = in || !out ? RangeFlagZone::kGripWidth : 0;
    endGrip = out || !in ? RangeFlagZone::kGripWidth : 0;
  }
  if (!(start < view->GetVisibleEnd() && view->GetVisibleStart() < end)) return std::nullopt;
  return RangeFlagZone::Over(view->TimeToXClamped(start), view->TimeToXClamped(end), startGrip, endGrip,
                             RectRef().height);
}

void TimeRulerRegion::OnSegmentChanged() {
  TimelineRegion::OnSegmentChanged();
  // The handler is given no token, so it takes the shared lock itself, also when
  // ComputeRangeColumns calls it.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  PlaceFlag(0, SegmentFlag(token));
}

void TimeRulerRegion::OnPunchChanged() {
  TimelineRegion::OnPunchChanged();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  PlaceFlag(1, OwnerRangeFlag(token, true));
}

void TimeRulerRegion::OnLoopChanged() {
  TimelineRegion::OnLoopChanged();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  PlaceFlag(2, OwnerRangeFlag(token, false));
}

// ---------------------------------------------------------------------------
// Cursor marks.

int TimeRulerRegion::MarkerWidth() const noexcept {
  return RectRef().height < 16 ? kSmallMarkerWidth : kLargeMarkerWidth;
}

// On false the rectangle is left untouched.
bool TimeRulerRegion::CursorMarkerRect(bool edit, Rect& rect) const {
  const EditorView* view = View();
  if (view == nullptr || !Switch(S::kShowCursor)) return false;
  if (!(edit ? view->EditCursorShown() : view->PlayCursorShown())) return false;
  const int w = MarkerWidth();
  const int column = edit ? view->EditCursorColumn() : view->PlayCursorColumn();
  // Both widths are odd, so the mark is centred on its column: width 9 at column 100 covers 96 to
  // 104.
  rect = {column - w / 2, 0, w, RectRef().height};
  return true;
}

bool TimeRulerRegion::GetEditCursorRect(Rect& rect) { return CursorMarkerRect(true, rect); }

bool TimeRulerRegion::GetPlayCursorRect(Rect& rect) { return CursorMarkerRect(false, rect); }

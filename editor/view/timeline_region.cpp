/*
 * Keeps the shared state of an editor pane in step with the view: pixel columns for the segment,
 * loop, punch and recording ranges, the side column's controls, an animated scroll and the grid
 * plan. View signals reach the listeners; a range or size change recomputes the four column pairs,
 * while a change of one range repaints only the strips that differ. Wheel, keys and scroll bar end
 * in virtual hooks that the derived pane fills in. ConnectSignals must run again when the edited
 * object changes, since the events listeners are tied to that object. Model reads take a lock
 * token, which callbacks without one obtain through a shared ProjectLockGuard.
 */
#include "editor/view/timeline_region.h"

#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"

namespace {

// The vertical scroll bar: the pane steps first; what it leaves the bar
// steps itself.
class RegionScrollBar final : public ScrollBarBase {
 public:
  // The pane owns this bar through scrollBar_, so the reference stays valid for as long as the bar
  // exists.
  explicit RegionScrollBar(TimelineRegion& region) : region_(region) {}
  void LineUp() override {
    if (!region_.StepVertical(-1)) ScrollBarBase::LineUp();
  }
  void LineDown() override {
    if (!region_.StepVertical(+1)) ScrollBarBase::LineDown();
  }
  void ScrollByNotches(float notches) override {
    if (!region_.ScrollVerticalByNotches(notches)) ScrollBarBase::ScrollByNotches(notches);
  }

 private:
  TimelineRegion& region_;
};

// The vertical zoom slider: every move goes to the pane, a Ctrl+press
// resets the zoom.
class RegionZoomSlider final : public ScrollBar {
 public:
  explicit RegionZoomSlider(TimelineRegion& region) : region_(region) {}
  void OnChanged() override { region_.OnZoomSliderMoved(); }
  bool OnCtrlPress(WidgetEvent& /*event*/) override {
    region_.ResetVerticalZoom();
    return true;
  }

 private:
  TimelineRegion& region_;
};

// Disconnecting comes first so that no new emission can queue the listener after its pending call
// has been cancelled.
void Disconnect(SignalCallback& listener) {
  listener.DisconnectFromAll();
  listener.CancelPending();
}

}  // namespace

// The two events listeners are delivered at once, on the emitting thread; the others are queued.
// The full column recompute has a priority of its own, apart from the four single-range updates,
// which UpdateOneRange drops while the full one is queued.
TimelineRegion::TimelineRegion(RegionType& descriptor) : Region(descriptor) {
  outerEventsListener.SetPriority(Signal::kImmediate);
  eventsListener.SetPriority(Signal::kImmediate);
  rangeColumnsListener.SetPriority(16);
  segmentListener.SetPriority(15);
  loopListener.SetPriority(15);
  punchListener.SetPriority(15);
  recordingListener.SetPriority(15);
}

// The listeners hold a raw pointer to this pane, so they are closed while its members still exist.
// The order is the reverse of their declaration.
TimelineRegion::~TimelineRegion() {
  for (SignalCallback* listener : {&sideLayoutListener, &autoScrollListener, &animationListener, &repaintListener,
                                   &recordingListener, &punchListener, &loopListener, &segmentListener, &rangeColumnsListener,
                                   &eventsListener, &outerEventsListener})
    listener->Close();
}

// ---------------------------------------------------------------------------
// Signals.

void TimelineRegion::OnShown(bool shown) {
  // Showing connects just the repaint and side layout listeners; the heartbeat is connected later,
  // by AnimateScrollTo. The model and range listeners are handled in ConnectSignals.
  EditorView* view = EditorView::Of(this);
  if (shown && view != nullptr) {
    repaintListener.ConnectTo(view->SnapChanged);
    sideLayoutListener.ConnectTo(view->ScrollBarSizeChanged);
  } else if (!shown) {
    for (SignalCallback* listener : {&repaintListener, &animationListener, &autoScrollListener, &sideLayoutListener})
      Disconnect(*listener);
    // Hiding abandons a running animation. AnimateStep tests this flag, so a late step would
    // change nothing.
    animating_ = false;
  }
  Region::OnShown(shown);
}

void TimelineRegion::ConnectSignals(LockToken& token) {
  // Dropping the old connections first lets this run repeatedly without doubled calls or ties to a
  // previously edited object. A hidden pane returns below with these listeners left disconnected.
  for (SignalCallback* listener :
       {&outerEventsListener, &eventsListener, &rangeColumnsListener, &segmentListener, &loopListener, &punchListener,
        &recordingListener})
    listener->DisconnectFromAll();
  Region::ConnectSignals(token);
  EditorView* view = View();
  if (!IsShown() || view == nullptr) return;
  if (Sequence* object = view->GetEditedObject(token)) {
    eventsListener.ConnectTo(object->EventsChanged);
    Sequence* outer = view->GetOuterObject();
    // When nothing is nested the outer object may be the edited one; connecting both listeners to
    // it would report one edit twice.
    if (outer != nullptr && outer != object) outerEventsListener.ConnectTo(outer->EventsChanged);
  }
  rangeColumnsListener.ConnectTo(view->RangeChanged);
  // A rebuild also recomputes the columns. OnResized relies on this: it posts only rebuildCallback
  // and the side layout.
  rangeColumnsListener.ConnectTo(rebuildCallback);
  segmentListener.ConnectTo(view->SelectionChanged);
  loopListener.ConnectTo(view->LoopChanged);
  punchListener.ConnectTo(view->PunchChanged);
  recordingListener.ConnectTo(view->PlayPositionChanged);
}

void TimelineRegion::OnResized() {
  rebuildCallback.Post();
  sideLayoutListener.Post();
}

bool TimelineRegion::HandleEvent(WidgetEvent& event) {
  // data1 carries the address of the bar that scrolled, so only this pane's own vertical bar is
  // taken here and other scroll events go on to Region.
  if (event.code == kEventScrollChanged && scrollBar_ != nullptr &&
      event.data1 == reinterpret_cast<std::uintptr_t>(scrollBar_.get())) {
    OnVerticalScroll();
    return true;
  }
  return Region::HandleEvent(event);
}

bool TimelineRegion::OnWheel(WidgetEvent& event) {
  if ((event.flags & (kEventShift | kEventCtrl | kEventAlt)) != 0) return false;
  // PlaceSidePanel detaches the panel when the bar does not fit, so a parent other than this pane
  // means the bar is hidden and the wheel is left unhandled.
  if (scrollBar_ == nullptr || scrollBarPanel_ == nullptr || scrollBarPanel_->Parent() != this) return false;
  // The division is whole: a height of 400 gives a step of 50. From position 120 one positive
  // notch leads to 70, and three would lead to -30, which is held at 0.
  const double step = std::max(1, RectRef().height / 8);
  const double wanted = static_cast<double>(scrollBar_->Position()) - event.data2 * step;
  scrollBar_->SetPosition(std::max<std::int64_t>(0, static_cast<std::int64_t>(wanted)));
  OnVerticalScroll();
  return true;
}

bool TimelineRegion::OnKey(int virtualKey, int keyFlags) {
  constexpr int kUp = 0x26, kDown = 0x28, kHome = 0x24, kEnd = 0x23;
  if ((keyFlags & kKeyReleased) != 0) return false;
  const int modifiers = keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt);
  if (virtualKey == kUp || virtualKey == kDown) {
    const int direction = virtualKey == kUp ? -1 : +1;
    // This test is exact, so adding Ctrl falls through to the zoom below, whose mask ignores Alt.
    // The key counts as handled even when the pane has no scroll bar.
    if (modifiers == (kKeyShift | kKeyAlt)) {
      if (scrollBar_ != nullptr && !StepVertical(direction)) {
        // The pane declined the step, so the bar moves by its own line step, and the pane is told
        // directly through OnVerticalScroll.
        scrollBar_->SetPosition(scrollBar_->Position() + direction * scrollBar_->lineStep);
        OnVerticalScroll();
      }
      return true;
    }
    if ((modifiers & (kKeyShift | kKeyCtrl)) == (kKeyShift | kKeyCtrl)) {
      if (direction < 0)
        ZoomInVertical();
      else
        ZoomOutVertical();
      return true;
    }
    return false;
  }
  if (virtualKey != kHome && virtualKey != kEnd) return false;
  if (modifiers == (kKeyShift | kKeyCtrl)) {
    ResetVerticalZoom();
    return true;
  }
  // Auto-repeat is ignored because the first press already reaches the end of the bar.
  if ((modifiers & kKeyShift) != 0 && (modifiers & kKeyCtrl) == 0 && (keyFlags & kKeyRepeat) == 0) {
    if (scrollBar_ != nullptr) {
      scrollBar_->SetPosition(virtualKey == kHome ? scrollBar_->Minimum() : scrollBar_->Maximum());
      OnVerticalScroll();
    }
    // With Alt also held the pane scrolls but reports the key as unhandled, so it can still be
    // processed elsewhere.
    return (modifiers & kKeyAlt) == 0;
  }
  return false;
}

void TimelineRegion::RangeColumnsThunk(void* self) {
  auto* region = static_cast<TimelineRegion*>(self);
  // A recompute queued before the pane was hidden can still arrive, so visibility is checked
  // before the lock is taken.
  if (!region->IsShown()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  region->ComputeRangeColumns(token);
}

void TimelineRegion::RepaintThunk(void* self) {
  auto* region = static_cast<TimelineRegion*>(self);
  region->Invalidate(region->TimeArea());
}

// Without a view there is no header column to leave out, so the whole pane counts as time area.
Rect TimelineRegion::TimeArea() const {
  const EditorView* view = View();
  if (view == nullptr) return {0, 0, RectRef().width, RectRef().height};
  return {view->FirstColumn(), 0, view->TimeAreaWidth(), RectRef().height};
}

// ---------------------------------------------------------------------------
// Range columns.

Sequence* TimelineRegion::RangeOwner(LockToken& token) const {
  const EditorView* view = View();
  if (view == nullptr) return nullptr;
  if (Sequence* outer = view->GetOuterObject()) return outer;
  return view->GetEditedObject(token);
}

// Returns empty columns when nothing is edited or the range misses the visible part. Ends outside
// the view are clamped to the first or last column, so a range that starts off screen still gets a
// usable pair.
RangeColumns TimelineRegion::ColumnsOf(LockToken& token, RangeKind kind) const {
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  if (object == nullptr) return {};
  if (kind == RangeKind::kRecording) {
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (!view->GetRecordingRange(start, end) ||
        !RangeMeetsVisible(start, end, view->GetVisibleStart(), view->GetVisibleEnd()))
      return {};
    return {view->TimeToXClamped(start), view->TimeToXClamped(end)};
  }
  // The segment is in the edited object's own time, so it is compared with the object's visible
  // range and converted by the object variant. The other kinds use view time. An end at or below 0
  // means there is no segment.
  if (kind == RangeKind::kSegment) {
    const std::int64_t start = object->GetSelectionStart();
    const std::int64_t end = object->GetSelectionEnd();
    if (end <= 0 || !RangeMeetsVisible(start, end, view->GetObjectVisibleStart(), view->GetObjectVisibleEnd()))
      return {};
    return {view->ObjectTimeToXClamped(token, start), view->ObjectTimeToXClamped(token, end)};
  }
  // This cannot be null here: an edited object was found above, and RangeOwner falls back to it
  // when there is no outer object.
  const Sequence* owner = RangeOwner(token);
  std::int64_t start = 0;
  std::int64_t end = 0;
  if (kind == RangeKind::kLoop) {
    if (!owner->IsLoopEnabled()) return {};
    start = owner->GetLoopStart();
    end = owner->GetLoopEnd();
  } else {
    const EditorViewServices& services = GetEditorViewServices();
    // Punch columns exist only for the object the engine reports as its own; a pane showing
    // another object has none.
    if (!services.engineObject || services.engineObject() != owner) return {};
    // An end that is switched off leaves the range open on that side. With punch-in at 1920 and
    // punch-out off, the range runs from 1920 to the end of the visible range.
    start = owner->IsPunchInEnabled() ? owner->GetPunchStart() : 0;
    end = owner->IsPunchOutEnabled() ? owner->GetPunchEnd() : view->GetVisibleEnd();
  }
  if (!RangeMeetsVisible(start, end, view->GetVisibleStart(), view->GetVisibleEnd())) return {};
  return {view->TimeToXClamped(start), view->TimeToXClamped(end)};
}

void TimelineRegion::ComputeRangeColumns(LockToken& token) {
  segment_ = ColumnsOf(token, RangeKind::kSegment);
  loop_ = ColumnsOf(token, RangeKind::kLoop);
  punch_ = ColumnsOf(token, RangeKind::kPunch);
  recording_ = ColumnsOf(token, RangeKind::kRecording);
  Invalidate(TimeArea());
  // In a time drag the pointer now lies over a different time although it has not moved, so a
  // mouse move is sent to make the drag catch up.
  if (dragMode == 3) SendMouseMoveAtCursor();
}

void TimelineRegion::UpdateOneRange(RangeKind kind) {
  // A queued full recompute will refresh the four ranges and repaint the time area, so a single
  // update now would be wasted work.
  if (Host() == nullptr || rangeColumnsListener.IsQueued()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  RangeColumns& stored = kind == RangeKind::kSegment ? segment_
                        : kind == RangeKind::kLoop  ? loop_
                        : kind == RangeKind::kPunch ? punch_
                                                    : recording_;
  const RangeColumns now = ColumnsOf(token, kind);
  // The strips are the difference between old and new columns, so this must come before the stored
  // value is overwritten.
  InvalidateColumnChange(now, stored);
  stored = now;
}

void TimelineRegion::OnSegmentChanged() { UpdateOneRange(RangeKind::kSegment); }
void TimelineRegion::OnLoopChanged() { UpdateOneRange(RangeKind::kLoop); }
void TimelineRegion::OnPunchChanged() { UpdateOneRange(RangeKind::kPunch); }
void TimelineRegion::OnPlayPositionChanged() { UpdateOneRange(RangeKind::kRecording); }

void TimelineRegion::InvalidateColumnChange(RangeColumns now, RangeColumns before) {
  const ColumnStrips change = PlanColumnChange(now, before);
  for (int i = 0; i < change.count; ++i) {
    const ColumnStrip& strip = change.strips[static_cast<std::size_t>(i)];
    Invalidate({strip.left, 0, strip.right - strip.left, RectRef().height});
  }
}

bool TimelineRegion::GetEditCursorRect(Rect& rect) {
  const EditorView* view = View();
  if (view == nullptr || !view->EditCursorShown()) return false;
  // Three pixels centred on the cursor: column 200 gives 199 to 201.
  rect = {view->EditCursorColumn() - 1, 0, 3, RectRef().height};
  return true;
}

bool TimelineRegion::GetPlayCursorRect(Rect& rect) {
  const EditorView* view = View();
  if (view == nullptr || !view->PlayCursorShown()) return false;
  rect = {view->PlayCursorColumn() - 1, 0, 3, RectRef().height};
  return true;
}

// ---------------------------------------------------------------------------
// Animated scroll.

void TimelineRegion::AnimateScrollTo(std::int64_t time, int verticalFrom, int verticalTo) {
  EditorView* view = View();
  if (view == nullptr) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const std::int64_t start = view->GetVisibleStart();
    const std::int64_t target = view->ToViewTime(token, time);
    animation_.Begin(start, target, view->TimeToX(start), view->TimeToX(target), verticalFrom, verticalTo, NowMs());
  }
  animating_ = true;
  // Without the heartbeat the first step is the last.
  if (Signal* heartbeat = GetTimelineServices().heartbeat) animationListener.ConnectTo(*heartbeat);
  // Posting runs the first step without waiting for a beat, and is the only trigger when there is
  // no heartbeat.
  animationListener.Post();
}

void TimelineRegion::StopAnimation() {
  Disconnect(animationListener);
  animating_ = false;
}

void TimelineRegion::AnimateStep() {
  EditorView* view = View();
  if (!animating_ || view == nullptr) return;
  ScrollAnimation::Step step = animation_.At(NowMs());
  // Evaluating the animation beyond its longest duration yields its end state, so the scroll jumps
  // straight to the target.
  if (GetTimelineServices().heartbeat == nullptr) step = animation_.At(NowMs() + ScrollAnimation::kMaxDurationMs + 25);
  // Stopping first is harmless to the last step: its values are already in step, and animation_
  // keeps its times and duration.
  if (step.finished) StopAnimation();
  // A purely vertical scroll has equal start and target times and must not touch the visible
  // range. Otherwise the range is set only when the start really moves, with its length kept.
  if (animation_.StartTime() != animation_.TargetTime() && step.time != view->GetVisibleStart())
    view->SetTimeRange(step.time, step.time + view->GetVisibleLength());
  SetVerticalPosition(step.vertical, animation_.DurationMs());
}

// ---------------------------------------------------------------------------
// Side column.

namespace {

// A side control of the pane in a panel of its own, made once.
template <class Control, class Base>
void MakeSideControl(TimelineRegion& region, std::unique_ptr<Widget>& panel, std::unique_ptr<Base>& control,
                     std::int32_t elementId) {
  // A second call keeps the existing control. The new panel has no parent yet, so nothing appears
  // until LayoutSideColumn places it.
  if (control != nullptr) return;
  panel = std::make_unique<Widget>();
  control = std::make_unique<Control>(region);
  control->id = elementId;
  control->style = TimelineRegion::kSideControlStyle;
  control->SetParent(panel.get());
}

}  // namespace

void TimelineRegion::CreateVerticalScrollBar() {
  MakeSideControl<RegionScrollBar>(*this, scrollBarPanel_, scrollBar_, kVerticalScrollBarId);
}

void TimelineRegion::CreateZoomSlider() {
  MakeSideControl<RegionZoomSlider>(*this, zoomSliderPanel_, zoomSlider_, kVerticalZoomSliderId);
}

// Hiding only detaches the panel; the pane still owns it and can attach it again at the next
// layout. A null panel means this kind of pane never created that control.
void TimelineRegion::PlaceSidePanel(Widget* panel, Widget* control, bool shown, const Rect& rect) {
  if (panel == nullptr) return;
  if (!shown) {
    panel->Detach();
    return;
  }
  panel->SetParent(this);
  panel->SetRect(rect);
  if (control != nullptr) control->SetRect(ControlInPanel(rect));
}

// Decides the whole column in one plan, since the controls share the height. Runs after a resize
// or a change of scroll bar size. The plan is kept so that SidePlan can report it.
void TimelineRegion::LayoutSideColumn() {
  const EditorView* view = View();
  SideColumnRequest request;
  request.height = RectRef().height;
  request.width = RectRef().width;
  request.scrollBarSize = view != nullptr ? view->ScrollBarSize() : 0;
  request.recessAbove = IsRecessAbove();
  request.recessBelow = IsRecessBelow();
  request.hasScrollBar = scrollBar_ != nullptr;
  request.hasZoomSlider = zoomSlider_ != nullptr;
  // One button is enough to ask for the button area; the missing one has no panel and is skipped
  // when placed.
  request.hasButtons = firstButton != nullptr || secondButton != nullptr;
  sidePlan_ = PlanSideColumn(request);
  PlaceSidePanel(scrollBarPanel_.get(), scrollBar_.get(), sidePlan_.scrollBarShown, sidePlan_.scrollBarPanel);
  PlaceSidePanel(zoomSliderPanel_.get(), zoomSlider_.get(), sidePlan_.zoomSliderShown, sidePlan_.zoomSliderPanel);
  PlaceSidePanel(firstButtonPanel.get(), firstButton.get(), sidePlan_.buttonsShown, sidePlan_.firstButtonPanel);
  PlaceSidePanel(secondButtonPanel.get(), secondButton.get(), sidePlan_.buttonsShown, sidePlan_.secondButtonPanel);
}

// ---------------------------------------------------------------------------
// The grid plan.

bool TimelineRegion::PlanGrid(LockToken& token, const Rect& clip) {
  // Cleared before the checks, so a false result also leaves no lines from an earlier paint.
  gridLines_.clear();
  const EditorView* view = View();
  const Sequence* owner = RangeOwner(token);
  if (view == nullptr || owner == nullptr || !owner->IsTickBased() || view->GetVisibleLength() == 0 ||
      view->TimeAreaWidth() <= 0)
    return false;
  // Only an arrangement is passed on to the section collector; for another kind of owner it
  // receives null.
  const Arrangement* arrangement =
      owner->GetType() == ObjectType::Arrangement ? static_cast<const Arrangement*>(owner) : nullptr;
  CollectGridSections(arrangement, view->GetVisibleStart(), view->GetVisibleEnd(), gridSections_);
  GridRequest request;
  request.axis = &view->Axis();
  request.objectLength = view->GetObjectVisibleLength();
  // Snapping that is on with a grid code of 0 does not count as a snap grid.
  request.snapGrid = view->SnapEnabled() && view->Grid() != 0;
  request.gridCode = view->Grid();
  request.clipLeft = clip.x;
  request.clipRight = clip.Right();
  PlanGridLines(request, gridSections_, gridLines_);
  return true;
}

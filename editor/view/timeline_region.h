#pragma once
// The base of every pane on the editor's time axis. Over a Region it adds
// the right column for a vertical scroll bar, a vertical zoom slider and two
// buttons (the kinds create those they want; the base lays them out), the
// pixel columns of the segment, loop and punch ranges (recomputed after
// every change of the visible range, updated strip by strip on a change of
// one range), the painting helpers the panes share (background, grid,
// ranges, cursors, side column) and an animated scroll to a time. The base
// paints nothing itself: each kind's Paint calls the helpers in its order.
//
// GUI thread only; model reads under the shared project lock. The events
// listeners run on the emitting thread while it holds the lock: they only
// record or invalidate.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/view/grid_plan.h"
#include "editor/view/range_columns.h"
#include "editor/view/region.h"
#include "editor/view/scroll_animation.h"
#include "editor/view/side_column_plan.h"

class DatabaseObject;
class Painter;
class ScrollBar;
class ScrollBarBase;
class Sequence;
struct Event;

// The application's texture over a rectangle (the panel colour without
// one), and a side column of it with its lit left edge.
void PaintTexture(Painter& painter, const Rect& rect, const Rect& clip);
void PaintTexturedColumn(Painter& painter, const Rect& column, const Rect& clip);

class TimelineRegion : public Region {
 public:
  static constexpr std::int32_t kVerticalScrollBarId = 65651;
  static constexpr std::int32_t kVerticalZoomSliderId = 65650;
  static constexpr std::int32_t kMixerRegionId = 65691;
  static constexpr std::uint32_t kSideControlStyle = 6;

  // The colour sets the helpers paint with.
  static constexpr int kPanelSet = 0;
  static constexpr int kSelectionSet = 1;
  static constexpr int kTimelineSet = 4;
  static constexpr int kPlaySet = 6;
  static constexpr int kRecordSet = 12;

  explicit TimelineRegion(RegionType& descriptor);
  ~TimelineRegion() override;

  void OnShown(bool shown) override;
  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;
  // Without Shift, Ctrl or Alt the wheel moves the vertical scroll bar by
  // an eighth of the pane's height per notch (at least a pixel); with them
  // it is left to the editor view.
  bool OnWheel(WidgetEvent& event) override;
  // The vertical keys: Shift+Alt+Up/Down step the rows, Ctrl+Shift+Up/Down
  // zoom them, Shift+Home/End scroll to the top or the bottom and
  // Ctrl+Shift+Home/End reset the zoom; other keys go to the editor view.
  bool OnKey(int virtualKey, int keyFlags) override;
  // The middle button drags the play position in the time area of the
  // panes on the time axis (rulers, Format, Tracks, Notes to Channels).
  bool OnMiddleDown(WidgetEvent& event) override;
  bool OnMiddleUp(WidgetEvent& event) override;
  // Moves of the base's drags; the panes call it for what they do not take.
  bool OnMouseMove(WidgetEvent& event) override;
  bool GetEditCursorRect(Rect& rect) override;
  bool GetPlayCursorRect(Rect& rect) override;
  void ConnectSignals(LockToken& token) override;

  virtual void SetDragging(bool dragging) { dragging_ = dragging; }
  virtual void OnOuterEventsChanged() {}
  virtual void OnEventsChanged() {}
  virtual void OnSegmentChanged();
  virtual void OnLoopChanged();
  virtual void OnPunchChanged();
  virtual void OnPlayPositionChanged();
  virtual void OnVerticalScroll() {}
  // A line step of the vertical scroll bar; false lets the bar step itself.
  virtual bool StepVertical(int /*direction*/) { return false; }
  virtual bool ScrollVerticalByNotches(float /*notches*/) { return false; }
  virtual void ResetVerticalZoom() {}
  virtual void OnZoomSliderMoved() {}
  virtual void ZoomInVertical() {}
  virtual void ZoomOutVertical() {}
  virtual void ComputeRangeColumns(LockToken& token);
  // The animation's vertical step; false when the pane has nothing to move.
  virtual bool SetVerticalPosition(int /*value*/, std::uint32_t /*durationMs*/) { return false; }
  virtual bool ScrollVerticalByPixels(int /*pixels*/) { return false; }
  // Fills opaquely in a shade of a colour set.
  virtual void FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect);
  virtual void DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip);

  // Side column.
  void CreateVerticalScrollBar();
  void CreateZoomSlider();
  void LayoutSideColumn();
  void PaintSideColumn(Painter& painter, const Rect& clip);
  // The end of a pane's paint: the soft shadow inside the time area's
  // sides (top and bottom only where no recess neighbours it), then the
  // side column.
  void PaintTimeAreaFrame(Painter& painter, const Rect& clip);
  const SideColumnPlan& SidePlan() const noexcept { return sidePlan_; }
  ScrollBarBase* VerticalScrollBar() const noexcept { return scrollBar_.get(); }
  ScrollBar* ZoomSlider() const noexcept { return zoomSlider_.get(); }

  // Ranges.
  // Repaints at full height only the columns that changed.
  void InvalidateColumnChange(RangeColumns now, RangeColumns before);
  RangeColumns SegmentColumns() const noexcept { return segment_; }
  RangeColumns LoopColumns() const noexcept { return loop_; }
  RangeColumns PunchColumns() const noexcept { return punch_; }
  // What the view's recording pass has recorded so far (-1 while nothing
  // records), updated as the play position moves.
  RangeColumns RecordingColumns() const noexcept { return recording_; }

  // Painting helpers; each clips to the clip rectangle and the pane.
  void FillRangeBackground(Painter& painter, LockToken& token, bool texturedHeader, int colorSet, const Rect& clip);
  void DrawSegmentRange(Painter& painter, const Rect& clip);
  void DrawLoopRange(Painter& painter, const Rect& clip);
  void DrawLoopRangeInColour(Painter& painter, int colorSet, const Rect& clip);
  void DrawCursors(Painter& painter, const Rect& clip);

  // Animated scroll: the visible start moves to the time (object time), the
  // vertical value from one to the other.
  void AnimateScrollTo(std::int64_t time, int verticalFrom, int verticalTo);
  void AnimateStep();
  bool IsAnimating() const noexcept { return animating_; }

  // Drags. A drag starts with a mode and the mouse capture, is dragging
  // from its first update, and ends on release (EndDrag), on a right press
  // (CancelDrag: the base's modes take back what they changed) or when the
  // capture is lost.
  static constexpr int kHeaderResizeDrag = 1;
  static constexpr int kTimeDrag = 3;
  static constexpr int kMiddlePositionDrag = 17;
  static constexpr int kPositionDrag = 18;
  static constexpr int kNewSegmentDrag = 19;
  static constexpr int kSegmentStartDrag = 20;
  static constexpr int kSegmentEndDrag = 21;
  static constexpr int kPunchRangeDrag = 23;
  static constexpr int kPunchInDrag = 24;
  static constexpr int kPunchOutDrag = 25;
  static constexpr int kLoopRangeDrag = 27;
  static constexpr int kLoopStartDrag = 28;
  static constexpr int kLoopEndDrag = 29;
  // Mode 50: a slide or zoom tool (6 to 9; 0: the editor's active one)
  // drags the editor's visible range (BeginViewDrag at the press, DragView
  // at each move and at the release); a cancel puts the range back.
  static constexpr int kViewDrag = 50;
  static constexpr int kSlideTool = 6;
  static constexpr bool IsViewTool(int tool) noexcept { return tool >= kSlideTool && tool <= 9; }
  static constexpr int kMinHeaderWidth = 5;
  void BeginViewDrag(Point point, int tool = 0);
  void DragView(Point point);
  // A double click on a cursor: the play position goes to the time and
  // the object plays from there (a playing one goes on from there).
  void LocateAndPlay(std::int64_t time);
  // Mode 1: the header column's right edge follows the pointer.
  void BeginHeaderResize(Point point);
  void UpdateHeaderResize(int x);
  // Modes 17 (middle button) and 18: the play position follows the
  // pointer; true when the drag started.
  bool BeginPositionDrag(LockToken& token, std::int64_t time, bool middleButton);
  // Mode 3: a drag anchored at the snapped time under the point, which the
  // pane follows itself.
  void BeginTimeDrag(LockToken& token, Point point);
  // Mode 19: a new segment from the snapped time under the point; the
  // edited object's segment is emptied first.
  void BeginSegmentDrag(Point point);
  // The range drags' updates with a view time: the segment (modes 19 to
  // 21), the punch range (23 to 25, the range from the start time, its in
  // and its out) and the loop range (27 to 29, likewise). The pane starts
  // modes 20 to 29 by setting the mode (StartRangeDrag) and the base
  // follows the pointer with them.
  void StartRangeDrag(LockToken& token, int mode, Point point);
  void UpdateSegmentDrag(std::int64_t viewTime);
  void UpdateLoopDrag(std::int64_t viewTime);
  void UpdatePunchDrag(std::int64_t viewTime);
  // The setters of a loop or punch drag (the drag's range, start, end).
  struct RangeDragSetters;
  // Event moves and edge drags (modes 5 to 8, started by the panes). The
  // pane gives the drag's anchor (object time), the span of the moved
  // material, the vertical position of the press and the vertical limits
  // (the lower and the upper pair: the offset stays within
  // [limits[2] - limits[0], limits[3] - limits[1]]).
  static constexpr int kMoveDrag = 5;
  static constexpr int kStartEdgeDrag = 7;
  static constexpr int kEndEdgeDrag = 8;
  void SetSlideSpan(std::int64_t anchor, std::int64_t spanStart, std::int64_t spanEnd, int pressVertical,
                    const std::int64_t (&limits)[4]);
  // Snaps a view time to the grid line at or before it, keeping the
  // distance as the snap remainder for relative snapping.
  std::int64_t SnapToGridAt(LockToken& token, std::int64_t viewTime);
  // The time and vertical offsets of a move to the pointer: never before
  // time 0 nor past the end limit, snapped (relatively in modes 5 to 8),
  // each 0 while the lock of its direction is on.
  void UpdateSlideOffset(LockToken& token, std::int64_t viewTime, int verticalPosition, bool shift);
  // With Alt held the move keeps to the direction it went most (both
  // locks at the press point); true when a lock changed.
  bool UpdateAltMode(Point pointer, bool alt);
  std::int64_t TimeOffset() const noexcept { return timeOffset_; }
  std::int64_t VerticalOffset() const noexcept { return verticalOffset_; }
  std::int64_t SnapRemainder() const noexcept { return snapRemainder_; }
  bool VerticalLock() const noexcept { return verticalLock_; }
  bool HorizontalLock() const noexcept { return horizontalLock_; }
  // Edge drags (modes 7 and 8) of the hover event: the highlight over its
  // row spans the event with the start (7) or the end (8) at the pointer
  // time, kept at least a tick (snapping: a grid line) from the other end
  // and never before time 0. Cancels the drag when the event is gone.
  void ShowEdgeHighlight(LockToken& token, std::int64_t pointerTime, int top, int bottom, bool shift);

  // The event under the pointer, remembered with the edited object's
  // change counter: after an edit it is found again only when it is still
  // in the object's events with its kind, time, referred object (and a
  // note's key) unchanged.
  void SetHoverEvent(LockToken& token, Event* event);
  Event* GetHoverEvent(LockToken& token);

  // Whether a move of a drag that has not started yet has left the system
  // drag box around the press point (or Shift skips the box).
  bool HasLeftDragBox(const WidgetEvent& event) const;
  std::int64_t DragStartTime() const noexcept { return startTime_; }
  std::int64_t DragAnchorTime() const noexcept { return anchorTime_; }
  void LocateCursor(std::int64_t time);
  void CancelDrag();
  void EndDrag();
  // The pointer tracking of a drag: the capture and auto-scroll, also
  // horizontal unless started Vertical.
  void BeginMouseDrag(Point point);
  void BeginMouseDragVertical(Point point);
  bool IsDragging() const noexcept { return dragging_; }
  // A time of the view snapped to the nearer of the view's grid (when
  // snapping is on and the owner counts ticks) and the play cursor (unless
  // noCursor, and not while the cursor itself is dragged).
  std::int64_t SnapTime(LockToken& token, std::int64_t time, bool noCursor) const;
  // Whether a point lies on the header column's right edge (its last five
  // pixels), where a press starts the header drag.
  bool IsOnHeaderEdge(Point point) const;

  // Plays a note of the edited object (start and end in its time) on the
  // editor's outer track for its length, at most a whole note (ticks) or
  // two seconds (samples), and remembers it as the last auditioned note;
  // StopAudition releases what sounds, after the delay.
  void AuditionNote(LockToken& token, std::int64_t start, std::int64_t end, int note, int velocity, int release);
  void StopAudition(std::int64_t delayUs = 0);
  int LastAuditionedNote() const noexcept { return lastAuditionedNote_; }

  // The drag mode of a drag in progress (0: none); 3 is the time drag.
  int dragMode = 0;

  // The listeners, in order: events of the outer and of the edited object
  // (delivered at once), the range columns, the three ranges, the repaint,
  // the animation step, the auto-scroll step and the side layout.
  SignalCallback outerEventsListener{this, &TimelineRegion::OuterEventsThunk};
  SignalCallback eventsListener{this, &TimelineRegion::EventsThunk};
  SignalCallback rangeColumnsListener{this, &TimelineRegion::RangeColumnsThunk};
  SignalCallback segmentListener{this, &TimelineRegion::SegmentThunk};
  SignalCallback loopListener{this, &TimelineRegion::LoopThunk};
  SignalCallback punchListener{this, &TimelineRegion::PunchThunk};
  SignalCallback recordingListener{this, &TimelineRegion::RecordingThunk};
  SignalCallback repaintListener{this, &TimelineRegion::RepaintThunk};
  SignalCallback animationListener{this, &TimelineRegion::AnimationThunk};
  SignalCallback autoScrollListener{this, &TimelineRegion::AutoScrollThunk};
  SignalCallback sideLayoutListener{this, &TimelineRegion::SideLayoutThunk};

 protected:
  // The pane's two optional buttons, created by the kinds that want them,
  // each in a panel; laid out and destroyed by the base.
  std::unique_ptr<Widget> firstButtonPanel;
  std::unique_ptr<Widget> firstButton;
  std::unique_ptr<Widget> secondButtonPanel;
  std::unique_ptr<Widget> secondButton;

  // The range owner: the outer object when nested, else the edited object.
  Sequence* RangeOwner(LockToken& token) const;
  // The time area's columns at the pane's full height.
  Rect TimeArea() const;
  // Auto-scroll's step on the heartbeat while a drag rests beyond the
  // time area's sides or the pane's top or bottom: the view's range or the
  // pane's rows move, and the drag follows the pointer.
  virtual void AutoScrollStep();
  // The grid lines for the clip into gridLines(); false when the pane
  // shows no grid (nothing edited, a sample-based owner, no time area).
  bool PlanGrid(LockToken& token, const Rect& clip);
  const std::vector<GridLine>& GridLines() const noexcept { return gridLines_; }

 private:
  static void OuterEventsThunk(void* self) { static_cast<TimelineRegion*>(self)->OnOuterEventsChanged(); }
  static void EventsThunk(void* self) { static_cast<TimelineRegion*>(self)->OnEventsChanged(); }
  static void RangeColumnsThunk(void* self);
  static void SegmentThunk(void* self) { static_cast<TimelineRegion*>(self)->OnSegmentChanged(); }
  static void LoopThunk(void* self) { static_cast<TimelineRegion*>(self)->OnLoopChanged(); }
  static void PunchThunk(void* self) { static_cast<TimelineRegion*>(self)->OnPunchChanged(); }
  static void RecordingThunk(void* self) { static_cast<TimelineRegion*>(self)->OnPlayPositionChanged(); }
  static void RepaintThunk(void* self);
  static void AnimationThunk(void* self) { static_cast<TimelineRegion*>(self)->AnimateStep(); }
  static void AutoScrollThunk(void* self) { static_cast<TimelineRegion*>(self)->AutoScrollStep(); }
  static void SideLayoutThunk(void* self) { static_cast<TimelineRegion*>(self)->LayoutSideColumn(); }

  enum class RangeKind { kSegment, kLoop, kPunch, kRecording };
  RangeColumns ColumnsOf(LockToken& token, RangeKind kind) const;
  // The incremental update of one range, unless a full one is queued.
  void UpdateOneRange(RangeKind kind);
  void UpdateOwnerRangeDrag(const RangeDragSetters& setters, std::int64_t viewTime);
  void StopAnimation();
  void StopAutoScroll();
  void PlaceSidePanel(Widget* panel, Widget* control, bool shown, const Rect& rect);

  std::unique_ptr<Widget> scrollBarPanel_;
  std::unique_ptr<ScrollBarBase> scrollBar_;
  std::unique_ptr<Widget> zoomSliderPanel_;
  std::unique_ptr<ScrollBar> zoomSlider_;

  RangeColumns segment_;
  RangeColumns loop_;
  RangeColumns punch_;
  RangeColumns recording_;

  ScrollAnimation animation_;
  bool animating_ = false;
  bool dragging_ = false;
  Point pressPoint_;
  int pressHeaderWidth_ = 0;
  // The visible range when a view drag began.
  std::int64_t pressViewStart_ = 0;
  std::int64_t pressViewEnd_ = 0;
  // The snapped view time a time, loop or punch drag began at, and the
  // object time a segment drag began at.
  std::int64_t startTime_ = 0;
  std::int64_t anchorTime_ = 0;
  // Event moves: the moved span, the limits and the results.
  std::int64_t snapRemainder_ = 0;
  std::int64_t spanStart_ = 0;
  std::int64_t spanEnd_ = 0;
  std::int64_t verticalLimits_[4] = {};
  int pressVertical_ = 0;
  std::int64_t timeOffset_ = 0;
  std::int64_t verticalOffset_ = 0;
  bool verticalLock_ = false;
  bool horizontalLock_ = false;
  bool horizontalAutoScroll_ = false;
  std::uint32_t lastAutoScrollMs_ = 0;
  Point dragPointer_;
  struct HoverEventRecord {
    Event* event = nullptr;
    std::uint32_t changeCounter = 0;
    std::uint8_t kind = 0;
    std::uint8_t key = 0;
    std::int64_t time = 0;
    ObjectRef refersTo;
  };
  HoverEventRecord hoverRecord_;
  int lastAuditionedNote_ = -1;
  bool auditionSounding_ = false;
  std::vector<GridLine> gridLines_;
  std::vector<GridSection> gridSections_;
  SideColumnPlan sidePlan_;
};

#pragma once
// The navigator: the whole edited object in miniature across the editor's
// time columns (an arrangement's tracks as rows of their sequence and sound
// events), with a frame over the part the editor shows. Dragging the frame
// scrolls the editor, dragging its edge handles zooms it, a press beside the
// frame centres the view there, a Shift or Alt drag zooms to the dragged
// range, a right press takes a drag back, and the wheel centres the view on
// the pointer or zooms about it. The object is drawn into cached images
// (navigator_overview.h) that only the shown content's changes redraw.
//
// GUI thread only; model reads under the shared project lock.

#include <cstdint>
#include <functional>

#include "editor/view/timeline_region.h"
#include "regions/navigator/navigator_frame.h"
#include "regions/navigator/navigator_overview.h"

class NavigatorRegionType;

// What lies under the pointer.
enum class NavigatorHoverPart : std::int32_t {
  kNone = 0,
  kOverview = 1,
  kFrameColumns = 2,
  kFrame = 3,
  kStartHandle = 4,
  kEndHandle = 5,
};

class NavigatorRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = 65699;
  static constexpr int kRangeZoomDrag = 3;
  static constexpr int kMoveFrameDrag = 40;
  static constexpr int kStartEdgeDrag = 42;
  static constexpr int kEndEdgeDrag = 43;
  // The handles' width.
  static constexpr int kUnit = 5;

  // The row height below which no pane shrinks comes from rowHeight.
  NavigatorRegion(NavigatorRegionType& descriptor, std::function<int()> rowHeight);
  ~NavigatorRegion() override;

  std::int64_t Total() const noexcept { return total_; }
  const NavigatorFrame& Frame() const noexcept { return frame_; }
  int RowPixels() const noexcept { return rowPixels_; }
  NavigatorHoverPart HoverPart() const noexcept { return hover_; }
  NavigatorHoverPart PartAt(Point point) const noexcept;
  // The time (edited object's) under an overview column.
  std::int64_t TimeAtX(int x) const noexcept;

  int ClampHeight(const TimelineView& view, int height) const override;
  void OnShown(bool shown) override;
  // Also follows a shown sound's data and format, which the overview draws.
  void ConnectSignals(LockToken& token) override;
  void ComputeRangeColumns(LockToken& token) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  bool UpdateCursor(Point point) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  // The middle button places the play position at the overview's time
  // (snapped unless Shift is held) and drags it.
  bool OnMiddleDown(WidgetEvent& event) override;
  bool GetEditCursorRect(Rect& rect) override;
  bool GetPlayCursorRect(Rect& rect) override;
  // An edit of the shown events redraws the overview images.
  void OnEventsChanged() override;
  void OnOuterEventsChanged() override;
  void OnLoopChanged() override;

  // Redraws the overview images when they no longer show the object.
  void UpdateOverview(LockToken& token);
  NavigatorOverview& Overview() noexcept { return overview_; }

 private:
  Rect OverviewRect() const;
  NavigatorOverviewScene SceneOf(LockToken& token) const;
  // A Shift or Alt press: the range from the press to the release becomes
  // the view's.
  void BeginRangeZoom(LockToken& token, Point point);
  void SetHover(NavigatorHoverPart part);
  // The view's range moved so that it starts at start, its length kept.
  void ScrollViewTo(std::int64_t start);
  // The view time under an overview column, snapped unless unsnapped.
  std::int64_t ViewTimeAtX(LockToken& token, int x, bool unsnapped) const;
  // A double click: to the object's start or end on a handle, else the
  // whole object and, at the next one, back.
  void ZoomByDoubleClick(NavigatorHoverPart part);

  std::function<int()> rowHeight_;
  std::int64_t total_ = 0;
  NavigatorFrame frame_;
  int rowPixels_ = 5;
  NavigatorHoverPart hover_ = NavigatorHoverPart::kNone;
  // A drag's grab offset and the visible range at its press.
  std::int64_t grabOffset_ = 0;
  std::int64_t savedStart_ = 0;
  std::int64_t savedEnd_ = 0;
  // The range before the last double click's zoom to the whole object
  // (none while start >= end).
  std::int64_t beforeFullStart_ = 0;
  std::int64_t beforeFullEnd_ = 0;
  // A range zoom's press time (view time).
  std::int64_t rangePressTime_ = 0;
  NavigatorOverview overview_;
  static void SoundThunk(void* self);
  SignalCallback soundListener{this, &NavigatorRegion::SoundThunk};
};

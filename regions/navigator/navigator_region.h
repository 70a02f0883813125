#pragma once
// The navigator: the whole edited object in miniature across the editor's
// time columns (an arrangement's tracks as rows of their sequence and sound
// events), with a frame over the part the editor shows (and, beside a
// Tracks pane, over the tracks it shows). Dragging the frame scrolls the
// editor (and the tracks), dragging its edge handles zooms it, a press
// beside the frame centres the view there, a Shift or Alt drag zooms to the
// dragged range, a right press takes a drag back, and the wheel centres the
// view on the pointer or zooms about it. The object is drawn into cached
// images (navigator_overview.h) that only the shown content's changes
// redraw. In the left pane an arrangement's zoom snapshots stand as buttons
// 1 to 9 beside an add button (navigator_region_snapshots.cpp): a click
// recalls a stored view and a second one returns, Ctrl overwrites, Alt
// deletes, hovering previews the stored range in the overview.
//
// GUI thread only; model reads under the shared project lock.

#include <cstdint>
#include <functional>

#include "editor/view/timeline_region.h"
#include "regions/navigator/navigator_frame.h"
#include "regions/navigator/navigator_overview.h"
#include "regions/navigator/navigator_snapshot_buttons.h"

class Arrangement;
class NavigatorRegionType;
class TracksRegion;

// The view before the last snapshot recall (flags 0: none).
struct SnapshotRecallMemory {
  SnapshotViewState view;
  std::uint32_t flags = 0;
};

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
  static constexpr int kMoveFrameAndTracksDrag = 41;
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

  // Zoom snapshots of an edited arrangement. RecallSnapshot (snapshot
  // 1..9) is a click on its button: the stored view, or, when the view
  // shows it already and it was the last recalled, the view before; false
  // when nothing changed.
  bool RecallSnapshot(int snapshot);
  // The current view into a table entry (its flags kept).
  void StoreSnapshot(Arrangement& arrangement, int entry);
  // The match highlight of every shown button.
  void UpdateSnapshotMatches(LockToken& token);
  // Lays the snapshot buttons out for the table and the pane's size.
  void Rebuild() override;
  // Clicks and right clicks of the snapshot and add buttons.
  bool HandleEvent(WidgetEvent& event) override;
  // A snapshot button's hover: the preview shows at once and ends 100 ms
  // after the pointer left (at a heartbeat).
  void OnSnapshotHover(int button, bool hovered);
  NavigatorSnapshotButtons& SnapshotButtons() noexcept { return snapshots_; }
  const Rect& Preview() const noexcept { return preview_; }
  const SnapshotRecallMemory& RecallMemory() const noexcept { return recall_; }
  // A command of the add button's menu (button -1) or of snapshot button
  // 0..8's menu; false for other ids.
  bool RunSnapshotCommand(int id, int button);
  // The first Tracks pane of the editor, or null.
  TracksRegion* FindTracksRegion() const;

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

  // The frame's rows follow the tracks the Tracks pane shows; a hovered
  // snapshot's preview the tracks it would show.
  void FollowTracks(const Arrangement& arrangement);
  void PlacePreview(const Arrangement& arrangement, const Rect& overview);
  // A mode-41 move: the Tracks pane scrolls to the row under the pointer.
  void ScrollTracksTo(int y);
  SnapshotViewState CurrentSnapshotView(const Arrangement& arrangement) const;
  void RestoreRecalledView();
  void AddSnapshot(std::uint32_t flags);
  void ClickSnapshotButton(int button, std::uint32_t modifiers);
  void ShowAddSnapshotMenu();
  void ShowSnapshotMenu(int button);
  static void SnapshotTableThunk(void* self);
  static void UnhoverThunk(void* self);
  Rect preview_;
  NavigatorSnapshotButtons snapshots_;
  SnapshotRecallMemory recall_;
  std::uint32_t unhoverSince_ = 0;
  bool unhoverPending_ = false;
  bool snapshotMenuOpen_ = false;
  // Mode 41: the Tracks pane's scroll top at the press and the pointer's
  // offset from the frame top less half a row.
  int savedScrollTop_ = 0;
  int grabY_ = 0;
  SignalCallback snapshotTableListener{this, &NavigatorRegion::SnapshotTableThunk};
  SignalCallback unhoverListener{this, &NavigatorRegion::UnhoverThunk};
};

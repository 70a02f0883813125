#pragma once
// The timeline ruler: the pane on the editor's time axis with bar and beat
// numbers (clock times for objects that count samples), the edit and play
// cursor marks and flags over the segment, punch and loop ranges. A press
// moves the edit cursor or draws, moves and sizes the ranges, the zoom and
// slide tools drag the view's range, the wheel zooms. The descriptor's
// switches say which of these one ruler does; a ruler for one range may hide
// while that range is off.
//
// GUI thread only; model reads under the shared project lock, each change
// of a position or range under the exclusive one.

#include <cstdint>
#include <functional>
#include <optional>

#include "editor/view/timeline_region.h"
#include "regions/ruler/range_flag_zone.h"
#include "regions/ruler/ruler_labels.h"

class Font;
class TimeRulerRegionType;

// What the ruler reads of the application's look: its two text heights,
// the row height below which no pane shrinks, and the small font.
struct TimeRulerLook {
  int normalTextHeight = 16;
  int smallTextHeight = 12;
  int rowHeight = 11;
  const Font* smallFont = nullptr;
};
void SetTimeRulerLook(std::function<TimeRulerLook()> look);
TimeRulerLook CurrentTimeRulerLook();

// Whether the object keeps punch and loop ranges (an arrangement or a sound).
bool OwnsPunchAndLoop(const Sequence* object);

// The range a ruler is for: the first of its cursor, segment, punch and
// loop switches that is on.
enum class RulerRangeKind : std::int32_t { kCursor = 0, kSegment = 1, kPunch = 2, kLoop = 3 };

// What lies under the pointer.
enum class RulerHoverPart : std::int32_t {
  kNone = 0,
  kOutsideTimeline = 1,
  kPlain = 2,
  kCursor = 3,
  kSegmentBand = 4,
  kSegmentStart = 5,
  kSegmentEnd = 6,
  kPunchBand = 7,
  kPunchStart = 8,
  kPunchEnd = 9,
  kLoopBand = 10,
  kLoopStart = 11,
  kLoopEnd = 12,
};

class TimeRulerRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = 65716;
  // The drags of a grabbed range's band.
  static constexpr int kMoveSegmentDrag = 22;
  static constexpr int kMovePunchDrag = 26;
  static constexpr int kMoveLoopDrag = 30;
  // The cursor marks' widths, small below 16 pixels of height.
  static constexpr int kSmallMarkerWidth = 9;
  static constexpr int kLargeMarkerWidth = 13;

  explicit TimeRulerRegion(TimeRulerRegionType& descriptor);
  ~TimeRulerRegion() override;

  const TimeRulerRegionType& Settings() const noexcept;
  bool Switch(std::size_t which) const noexcept;
  RulerRangeKind RangeKind() const noexcept { return rangeKind_; }
  RulerHoverPart HoverPart() const noexcept { return hover_; }
  const RulerLabelTable& Labels() const noexcept { return labels_; }
  int ClockRowBottom() const noexcept { return clockRowBottom_; }
  // The flag of a range while it is shown: 0 segment, 1 punch, 2 loop.
  const std::optional<RangeFlagZone>& Flag(int index) const noexcept { return flags_[index]; }
  // The part under a point of the pane.
  RulerHoverPart PartAt(LockToken& token, Point point) const;

  int ClampHeight(const TimelineView& view, int height) const override;
  void OnShown(bool shown) override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;
  void ComputeRangeColumns(LockToken& token) override;
  void OnSegmentChanged() override;
  void OnLoopChanged() override;
  void OnPunchChanged() override;
  bool GetEditCursorRect(Rect& rect) override;
  bool GetPlayCursorRect(Rect& rect) override;
  void Paint(Painter& painter, const Rect& clip) override;

  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  bool UpdateCursor(Point point) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  void ShowContextMenu(Point point) override;

 private:
  static void AutoHideThunk(void* self) { static_cast<TimeRulerRegion*>(self)->OnAutoHideSignal(); }
  static void SampleRateThunk(void* self) { static_cast<TimeRulerRegion*>(self)->rangeColumnsListener.Post(); }

  void ConnectAutoHideSignals();
  void OnAutoHideSignal();
  // Whether the ruler's only range is off, so that it hides.
  bool HidesNow(LockToken& token, const EditorView& view) const;
  void SetHover(RulerHoverPart part);
  // The flag of one range from its columns (none when it is not shown).
  void PlaceFlag(int index, std::optional<RangeFlagZone> flag);
  std::optional<RangeFlagZone> SegmentFlag(LockToken& token) const;
  std::optional<RangeFlagZone> OwnerRangeFlag(LockToken& token, bool punch) const;
  bool CursorMarkerRect(bool edit, Rect& rect) const;
  int MarkerWidth() const noexcept;
  // The press on the plain ruler by the ruler's range kind.
  void PressPlain(LockToken& token, WidgetEvent& event, std::int64_t pressTime, std::int64_t columnTime);
  void PressCursor(LockToken& token, WidgetEvent& event, std::int64_t pressTime);
  void UpdateRangeMove(std::int64_t columnTime);
  void PaintBarLabels(Painter& painter, const Rect& clip);
  void PaintTimeLabels(Painter& painter, LockToken& token, const Sequence& object, const Rect& clip);
  void PaintFlags(Painter& painter, LockToken& token, const Rect& clip);
  void PaintCursorMarkers(Painter& painter, const Rect& clip);

  RulerRangeKind rangeKind_ = RulerRangeKind::kCursor;
  RulerHoverPart hover_ = RulerHoverPart::kNone;
  RulerLabelTable labels_;
  int clockRowBottom_ = 0;
  std::optional<RangeFlagZone> flags_[3];
  // The range's start (view time) when its band was grabbed, and the
  // unsnapped time of the press.
  std::int64_t anchorTime_ = 0;
  std::int64_t pressColumnTime_ = 0;
  // The pointer's last column over the pane.
  int pointerX_ = 0;
  SignalCallback autoHideListener{this, &TimeRulerRegion::AutoHideThunk};
  SignalCallback sampleRateListener{this, &TimeRulerRegion::SampleRateThunk};
};

#pragma once
// The Channels pane of a sound editor: the edited sound's channels as
// stacked lanes on the time axis over a zoomable range of sample values.
// The pencil, eraser and scalpel draw into the lane under the pointer, each
// stroke one "Edit waveform" step of the sound's history that a right press
// during the stroke takes back; the select and segment tools pick a time
// range.
//
// The sound tells of changed samples on whichever thread changed them (the
// GUI thread's edits, the cache's overview worker): off the GUI thread the
// pane only notes the frames and repaints them from the GUI thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "editor/view/timeline_region.h"
#include "regions/channels/channel_value_range.h"

class ChannelLane;
class ChannelsRegionType;
class EditWaveformAction;
class Sound;
class SoundChannel;

class ChannelsRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = 65686;
  static constexpr int kStrokeDrag = 16;
  // The zoom slider's steps: 0 shows the minimum range, the last the full.
  static constexpr int kZoomSteps = 100;

  explicit ChannelsRegion(ChannelsRegionType& descriptor);
  ~ChannelsRegion() override;

  // Lanes, top to bottom.
  int LaneCount() const noexcept { return static_cast<int>(lanes_.size()); }
  ChannelLane& Lane(int index) const { return *lanes_[std::size_t(index)]; }
  ChannelLane* LaneAt(int y) const;
  const ChannelValueRange& ValueRange() const noexcept { return range_; }
  void SetValueRange(const ChannelValueRange& range);
  Sound* EditedSound(const LockToken& token) const;

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  void FillThemeRect(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& rect) override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;
  void OnObjectChanged(LockToken& token, DatabaseObject* object) override;
  bool TakeFocus() override;

  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnWheel(WidgetEvent& event) override;
  // Left and Right step from the focus marker to the nearest unselected
  // marker before or after it and scroll it into view, Enter opens the
  // focus marker's properties, Tab passes the focus on to the next pane
  // (not in an embedded editor).
  bool OnKey(int virtualKey, int keyFlags) override;
  bool UpdateCursor(Point point) override;
  void ShowContextMenu(Point point) override;

  // The value scroll bar scrolls the range (0 at the top value) and the
  // zoom slider sizes it around its centre; a Ctrl+press on the slider
  // resets the range.
  void OnVerticalScroll() override;
  void OnZoomSliderMoved() override;
  void ResetVerticalZoom() override;
  void ZoomInVertical() override;
  void ZoomOutVertical() override;

  // Repaints the frames [first, last] of a channel (none: every channel).
  void InvalidateFrames(LockToken& token, const SoundChannel* channel, std::int64_t first, std::int64_t last);

 private:
  static void SampleDataThunk(void* self) { static_cast<ChannelsRegion*>(self)->OnSampleDataChanged(); }
  static void PendingRepaintThunk(void* self) { static_cast<ChannelsRegion*>(self)->RepaintPendingFrames(); }
  void OnSampleDataChanged();
  void RepaintPendingFrames();
  void UpdateLanes(LockToken& token);
  void UpdateValueScrollBar();
  std::int64_t MinimumRange(LockToken& token) const;
  bool IsStrokeTool(int tool) const noexcept { return tool >= 3 && tool <= 5; }
  // The stroke's next point: a new action when the history moved on.
  void DrawSample(LockToken& token, std::int64_t frame, std::int32_t value);
  std::int64_t FrameAt(LockToken& token, int x) const;
  std::int32_t ValueAt(const ChannelLane& lane, int y) const;
  void ForgetStroke() noexcept;
  bool CancelStroke();
  // The slide and zoom tools: the editor's time drag, and by where the
  // press was the lane's weight (left pane) or the value range (time
  // area) following the pointer's height; a cancel puts all back.
  void BeginChannelsViewDrag(Point point, int tool, bool inLeftPane);
  void OnViewDrag(Point point);
  void CancelViewDrag();
  int ViewDragCursor() const;
  int LeftPaneCursor() const;
  // The marker keys.
  bool StepMarker(int direction);
  // Opens the focus marker's properties; false when the focus is none.
  bool EditFocusMarker();

  void FillBackgroundPart(Painter& painter, int colorSet, int shade, int left, int right, const Rect& rect);

  std::vector<std::unique_ptr<ChannelLane>> lanes_;
  ChannelValueRange range_;

  // The stroke.
  ChannelLane* strokeLane_ = nullptr;
  int strokeTool_ = 0;
  EditWaveformAction* strokeAction_ = nullptr;
  std::int32_t strokeStamp_ = 0;
  std::int64_t lastFrame_ = 0;
  std::int32_t lastValue_ = 0;

  // A view tool's drag: the tool, where it was pressed, the lane under the
  // press (-1: none) and what a cancel restores.
  struct ViewDrag {
    int tool = 0;
    bool inLeftPane = false;
    int lane = -1;
    int pressY = 0;
    int weight = 0;
    ChannelValueRange range;
  } viewDrag_;

  // Changed samples noted off the GUI thread, repainted from it.
  std::atomic<std::int64_t> pendingFirst_{INT64_MAX};
  std::atomic<std::int64_t> pendingLast_{INT64_MIN};
  std::atomic<const Sound*> connectedSound_{nullptr};
  std::thread::id guiThread_ = std::this_thread::get_id();
  SignalCallback sampleData_{this, &ChannelsRegion::SampleDataThunk};
  SignalCallback pendingRepaint_{this, &ChannelsRegion::PendingRepaintThunk};
};

#pragma once
// The reverb editor's picture of the room: the measures and the decay time
// in a column on the left, the plan seen from above with a metric grid, a
// height bar beside it, the two sources, the microphone and its direction.
// A press on a marker drags it (both coordinates in one edit bracket each),
// Alt turns the microphone towards the pointer, a right press during a drag
// takes it back. The markers follow the plug-in, not the pointer: the
// editor calls UpdateGeometry when the values come back.

#include <cstdint>

#include "core/signals/signal.h"
#include "fxeditors/reverb_room_geometry.h"
#include "gui/widgets/widget.h"

class EffectEditor;
class HostedDevice;

class ReverbRoomDisplay : public Widget {
 public:
  enum Marker : std::int32_t { kSource1 = 0, kSource2 = 1, kMic = 2 };
  static constexpr std::int32_t kAngleParameter = 10;

  explicit ReverbRoomDisplay(EffectEditor& owner) : owner_(owner) {}

  // Reads the room parameters again and lays out the plan (the caller holds
  // the project lock).
  void UpdateGeometry();

  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;

  // Emitted when a drag starts and when it ends.
  Signal DragChanged;

  const RoomMeasures& Measures() const noexcept { return room_; }
  const RoomPlan& Plan() const noexcept { return plan_; }
  const Rect& MeasureColumn() const noexcept { return column_; }
  Point MarkerPoint(std::int32_t marker) const { return markers_[marker]; }
  Point DirectionEnd() const noexcept { return directionEnd_; }
  bool IsSource2Hidden() const noexcept { return markers_[kSource2].x < 0; }
  // The parameters a drag sets (-1 for none).
  std::int32_t DragXIndex() const noexcept { return dragX_; }
  std::int32_t DragYIndex() const noexcept { return dragY_; }
  bool IsAngleDrag() const noexcept { return angleDrag_; }
  bool IsDragging() const noexcept { return markerDrag_ || angleDrag_; }

 private:
  HostedDevice* Instance() const;
  void StartDrag(HostedDevice& instance, std::int32_t marker, Point point);
  void Apply(HostedDevice& instance, Point point);

  EffectEditor& owner_;
  Rect column_;
  RoomMeasures room_;
  RoomPlan plan_;
  Point markers_[3]{};
  Point directionEnd_;
  bool markerDrag_ = false;
  bool angleDrag_ = false;
  std::int32_t dragX_ = -1;
  std::int32_t dragY_ = -1;
  float pressX_ = 0.0f;
  float pressY_ = 0.0f;
  Point grab_;
  std::int32_t highlighted_ = kSource1;
};

#pragma once
// The equaliser's curve pane: the response the plug-in computes, on a log
// frequency axis from 15 Hz to half the sample rate and -24..+24 dB, with a
// handle per enabled band. A press drags the nearest band's handle
// (frequency and gain), Alt drags its Q, a double click switches the band
// under the pointer off or adds the first free band at the pointer, Ctrl
// toggles the phase curve and a right click opens the band-type menu. In
// the rack modes, where no band strips show the values, hovering a handle
// shows a hint with the band's values above or below the view.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/signals/signal.h"
#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_response_reader.h"
#include "gui/hints/hint_bubble.h"
#include "gui/widgets/widget.h"

class EffectEditor;
class HostedDevice;

class EqResponseView : public Widget {
 public:
  static constexpr std::int32_t kBandCount = 6;
  static constexpr std::int32_t kQDragPixels = 400;

  explicit EqResponseView(EffectEditor& owner);
  ~EqResponseView() override;

  // Reads the response and the band handles again (the caller holds the
  // project lock).
  void Refresh();
  // Brings the hovered band's hint up to its values (rack modes only; the
  // caller holds the project lock).
  void UpdateInfo();

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;

  // Emitted when a drag starts and when it ends.
  Signal DragChanged;

  bool fineGrid = false;

  const EqCurvePlot& Plot() const noexcept { return plot_; }
  Point Handle(std::int32_t band) const { return handles_[std::size_t(band)]; }
  std::int32_t HoveredBand() const noexcept { return hovered_; }
  bool IsPhaseShown() const noexcept { return phaseShown_; }
  // The parameters a drag moves (-1 for none).
  std::int32_t FirstDragParameter() const noexcept { return dragFirst_; }
  std::int32_t SecondDragParameter() const noexcept { return dragSecond_; }
  // The hovered band's hint, or null while none is shown.
  const HintBubble* Hint() const noexcept { return hint_.get(); }
  const std::wstring& HintText() const noexcept { return hintText_; }

 private:
  static void PollThunk(void* owner);
  HostedDevice* Instance() const;
  void SetHovered(std::int32_t band);
  void DeleteHint();
  // The band under the pointer again, when the pointer rests on the view.
  bool FollowPointer();
  void StartDrag(HostedDevice& instance, std::int32_t band, Point point, bool qDrag);
  void EndDrag();
  bool AddBandAt(HostedDevice& instance, Point point);
  // The band-type menu of a band; the chosen command applied to it.
  void RunTypeMenu(std::int32_t band, Point point);
  void PaintHandles(Painter& painter, const Rect& clip) const;

  EffectEditor& owner_;
  std::int32_t lastSerial_ = 0;
  EqCurvePlot plot_;
  std::unique_ptr<EqResponseSnapshot> snapshot_;
  std::array<Point, kBandCount> handles_{};
  std::int32_t hovered_ = -1;
  bool phaseShown_ = false;
  bool handleDrag_ = false;
  bool qDrag_ = false;
  std::int32_t dragFirst_ = -1;
  std::int32_t dragSecond_ = -1;
  float firstAtPress_ = 0.0f;
  float secondAtPress_ = 0.0f;
  Point grip_;
  std::int32_t dragBand_ = -1;
  bool rightPressed_ = false;
  std::wstring hintText_;
  std::unique_ptr<HintBubble> hint_;
  SignalCallback poll_{this, &PollThunk};
};

#pragma once
// The strip zoom slider at the bottom of the Mixer pane's left column: a
// knob over a groove whose position follows the square-root law of the
// zoom, so that the small zooms get room; 1.0 has a pixel of its own.
// Drag, wheel (0.01 a notch), Ctrl+click or double click (to 1.0 and back)
// set the zoom through the pane; a right press during a drag takes it
// back.

#include <cstdint>
#include <functional>

#include "gui/widgets/widget.h"

// The law: zoom 0.2..3.0 to the knob fraction 0.1..1.1 and back.
double MixerZoomFraction(double zoom) noexcept;
// The knob's offset from the top of its travel, and the zoom at one.
std::int32_t MixerKnobOffset(double zoom, std::int32_t travel) noexcept;
double MixerZoomAtKnob(std::int32_t offset, std::int32_t travel) noexcept;
double ClampMixerZoom(double zoom) noexcept;
// The zoom after wheel notches: 0.01 each, from the zoom rounded to the
// hundredth.
double MixerZoomAfterWheel(double zoom, double notches) noexcept;
// The zoom after moving its knob fraction by a step (the pane's Ctrl+Alt
// wheel: 1/20 a notch; its zoom drag: -1/200 a pixel), the fraction kept
// to its travel.
double MixerZoomAfterFractionStep(double zoom, double step) noexcept;

// Where a zoom leaves the view: the strip that was at x (width e, zoom
// class c) before is at x' (e', t) after; the scroll offset that keeps it
// at the same relative place of a viewport of the given width, clamped to
// the panel. A viewport no wider than the strip keeps its left edge.
struct MixerStripPlace {
  std::int32_t x = 0, width = 0, zoomClass = 0;
};
std::int32_t KeptScrollOffset(const MixerStripPlace& before, const MixerStripPlace& after, std::int32_t scroll,
                              std::int32_t viewportWidth, std::int32_t panelWidth) noexcept;

class MixerZoomSlider : public Widget {
 public:
  static constexpr std::int32_t kId = 65698;

  MixerZoomSlider();

  // The pane's zoom and its setter (which lays the pane out).
  std::function<double()> zoom;
  std::function<void(double)> setZoom;
  // The spacing unit S the knob keeps from the edges.
  std::int32_t spacing = 5;

  std::int32_t Travel() const noexcept;
  Rect KnobRect() const noexcept;
  bool IsDragging() const noexcept { return dragging_; }

  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  void OnCaptureLost() override;

 private:
  double Zoom() const { return zoom ? zoom() : 1.0; }
  void Set(double value);

  bool dragging_ = false;
  std::int32_t grabOffset_ = 0;
  double lastOtherZoom_ = 1.0;
  double dragStartZoom_ = 1.0;
};

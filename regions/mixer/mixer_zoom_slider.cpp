/*
 * Maps the mixer zoom to a knob position and back, and handles the slider's mouse input. The
 * slider keeps no current zoom: it reads it through the zoom callback and writes it through Set,
 * which clamps before calling setZoom. A left press records the grab offset and the starting zoom,
 * moves convert the pointer back to a zoom, and release, lost capture or a right press ends the
 * drag.
 */
#include "regions/mixer/mixer_zoom_slider.h"

#include <algorithm>
#include <cmath>

#include "gui/widgets/widget_event.h"

namespace {

constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 3.0;
// The fraction of zoom 1.0: sqrt(0.8 / 2.8 x 1.2 + 0.01).
const double kUnitFraction = std::sqrt(0.352857142857143);

}  // namespace

double ClampMixerZoom(double zoom) noexcept {
  if (!std::isfinite(zoom)) return 1.0;
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double MixerZoomFraction(double zoom) noexcept {
  // The added 0.01 makes the root run from 0.1 at zoom 0.2 to 1.1 at zoom 3.0, so its slope stays
  // finite at the low end.
  return std::sqrt((ClampMixerZoom(zoom) - kMinZoom) / 2.8 * 1.2 + 0.01);
}

std::int32_t MixerKnobOffset(double zoom, std::int32_t travel) noexcept {
  // Subtracting from 1.1 puts the largest zoom at the top, offset 0, and the smallest at the full
  // travel.
  return static_cast<std::int32_t>(std::trunc((1.1 - MixerZoomFraction(zoom)) * travel + 0.5));
}

double MixerZoomAtKnob(std::int32_t offset, std::int32_t travel) noexcept {
  if (travel <= 0) return 1.0;
  // The pixel where zoom 1.0 is drawn returns exactly 1.0. With travel 100 that is offset 51, for
  // which the formula below would give about 0.989.
  if (offset == static_cast<std::int32_t>(std::trunc((1.1 - kUnitFraction) * travel + 0.5))) return 1.0;
  const double f = 1.1 - double(std::clamp(offset, 0, travel)) / travel;
  return ClampMixerZoom((f * f - 0.01) / 1.2 * 2.8 + kMinZoom);
}

double MixerZoomAfterWheel(double zoom, double notches) noexcept {
  // Rounding first puts the result on whole hundredths: 1.234 and one notch give 1.24.
  return ClampMixerZoom((std::trunc(zoom * 100.0 + 0.5) + notches) / 100.0);
}

double MixerZoomAfterFractionStep(double zoom, double step) noexcept {
  const double s = std::clamp(MixerZoomFraction(zoom) - 0.1 + step, 0.0, 1.0);
  return ClampMixerZoom(((s + 0.1) * (s + 0.1) - 0.01) / 1.2 * 2.8 + kMinZoom);
}

std::int32_t KeptScrollOffset(const MixerStripPlace& before, const MixerStripPlace& after, std::int32_t scroll,
                              std::int32_t viewportWidth, std::int32_t panelWidth) noexcept {
  const std::int32_t f = before.x - scroll - before.zoomClass;
  const std::int32_t room = viewportWidth - before.width - before.zoomClass;
  // q is where the strip sat in the free room, 0 at the left and 1 at the right. With f 100 and
  // room 200 it is 0.5, so a strip that grows from 100 to 200 pixels, gap included, spreads evenly
  // both ways and its left end moves from 100 to 50.
  const double q = room > 0 ? std::clamp(double(f) / room, 0.0, 1.0) : 0.0;
  const std::int32_t offset = static_cast<std::int32_t>(std::trunc((after.zoomClass + after.width) * q + 0.5)) +
                              after.x - f - static_cast<std::int32_t>(std::trunc((before.zoomClass + before.width) * q + 0.5)) -
                              after.zoomClass;
  return std::clamp(offset, 0, std::max(panelWidth - viewportWidth, 0));
}

MixerZoomSlider::MixerZoomSlider() { id = kId; }

// The knob is a square of width - 2 * spacing in a height of height - 2 * spacing, so the spacing
// cancels out.
std::int32_t MixerZoomSlider::Travel() const noexcept { return std::max(RectRef().height - RectRef().width, 0); }

Rect MixerZoomSlider::KnobRect() const noexcept {
  const std::int32_t k = RectRef().width - 2 * spacing;
  return {spacing, spacing + MixerKnobOffset(zoom ? zoom() : 1.0, Travel()), k, k};
}

void MixerZoomSlider::Set(double value) {
  if (setZoom) setZoom(ClampMixerZoom(value));
  InvalidateAll();
}

bool MixerZoomSlider::OnLeftDown(WidgetEvent& event) {
  const Rect& r = RectRef();
  if (event.x < spacing || event.x >= r.width - spacing || event.y < spacing || event.y >= r.height - spacing)
    return false;
  const double z = Zoom();
  const bool ctrl = (event.flags & kEventCtrl) != 0;
  const bool twice = (event.flags & kEventDoubleClick) != 0;
  if (ctrl || twice) {
    if (z != 1.0) {
      // Remembered so that a later double click at 1.0 can return to this zoom. A single
      // Ctrl+click at 1.0 changes nothing but is still consumed.
      lastOtherZoom_ = z;
      Set(1.0);
    } else if (twice) {
      Set(lastOtherZoom_);
    }
    return true;
  }
  dragging_ = true;
  // Dragging is relative to the press point, so the knob doesn't jump to the pointer when a drag
  // starts.
  grabOffset_ = event.y - MixerKnobOffset(z, Travel());
  dragStartZoom_ = z;
  SetCapture();
  InvalidateAll();
  return true;
}

bool MixerZoomSlider::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  Set(MixerZoomAtKnob(event.y - grabOffset_, Travel()));
  return true;
}

bool MixerZoomSlider::OnLeftUp(WidgetEvent&) {
  if (!dragging_) return false;
  ReleaseCapture();
  dragging_ = false;
  InvalidateAll();
  return true;
}

void MixerZoomSlider::OnCaptureLost() {
  dragging_ = false;
  InvalidateAll();
}

bool MixerZoomSlider::OnRightDown(WidgetEvent&) {
  if (!dragging_) return false;
  // The zoom was applied live on each move, so cancelling has to set the starting value again.
  Set(dragStartZoom_);
  dragging_ = false;
  ReleaseCapture();
  DiscardPendingClicks();
  return true;
}

bool MixerZoomSlider::OnWheel(WidgetEvent& event) {
  Set(MixerZoomAfterWheel(Zoom(), event.data2));
  return true;
}

/*
 * Converts between pointer positions, parameter values and pixels for the strip, and runs its
 * drag. The value 0..1 covers the whole scale, with the centre at 0.5. A press stores the old
 * value, picks the snapping and applies the pressed point; moves apply further points until the
 * capture loss closes the edit bracket. The static conversions are shared with the painting code,
 * so bar, ticks and pointer agree.
 */
#include "fxeditors/pitch_strip.h"

#include <algorithm>

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"

namespace {

// A double, so that the divisions keep their fractions: the span is 24 and the centre 12 / 24 =
// 0.5.
constexpr double kSpan = PitchStrip::kMaximum - PitchStrip::kMinimum;
// Where the centre lies on the scale, 0..1.
constexpr double kZero = (PitchStrip::kCentre - PitchStrip::kMinimum) / kSpan;

}  // namespace

HostedDevice* PitchStrip::Instance() const { return owner_.Instance(); }

float PitchStrip::ValueAt(std::int32_t x, std::int32_t width, bool snap) {
  // A captured pointer can leave the strip, so the result is clamped. With snapping, 0.53 becomes
  // int(24 * 0.53 + 0.5) = 13 steps and returns 13 / 24, one semitone up.
  double f = std::clamp((double(x) + 1.0) / (double(width) + 1.0), 0.0, 1.0);
  if (snap) f = static_cast<int>(kSpan * f + 0.5) / kSpan;
  return static_cast<float>(f);
}

std::int32_t PitchStrip::BarEnd(std::int32_t width, float value) {
  return static_cast<std::int32_t>((width + 2) * double(value) + 0.5) - 1;
}

std::int32_t PitchStrip::TickX(std::int32_t width, std::int32_t semitone) {
  // Uses the scale of BarEnd, so a snapped bar ends on its tick: at width 98, the value 0.75 and
  // semitone 6 both give 74.
  return static_cast<std::int32_t>((width + 2) * double(semitone - kMinimum) / kSpan + 0.5) - 1;
}

int PitchStrip::GradientIndex(float value) {
  const double v = value;
  // Each side is stretched to the full range on its own, so 0.25 and 0.75 both give 127.
  const int index = v < kZero ? static_cast<int>((kZero - v) * 255.0 / kZero)
                              : static_cast<int>((v - kZero) * 255.0 / (1.0 - kZero));
  return std::clamp(index, 0, 255);
}

// Takes no lock itself; the callers hold the project lock.
void PitchStrip::Apply(std::int32_t x) {
  if (HostedDevice* instance = Instance()) instance->SetParameter(kParameter, ValueAt(x, RectRef().width, snap_));
}

bool PitchStrip::OnLeftDown(WidgetEvent& event) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return true;
  if ((event.flags & kEventCtrl) != 0) {
    const float centre = static_cast<float>(kZero);
    if (instance->GetParameter(kParameter) != centre) instance->SetParameter(kParameter, centre);
    return true;
  }
  // Must be read before Apply overwrites the value, or a right press would have nothing to go back
  // to.
  pressValue_ = instance->GetParameter(kParameter);
  dragging_ = true;
  // Chosen once at the press; pressing or releasing Shift during the drag changes nothing.
  snap_ = (event.flags & kEventShift) == 0;
  SetCapture();
  Apply(event.x);
  instance->BeginParameterEdit(kParameter);
  return true;
}

bool PitchStrip::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Apply(event.x);
  return true;
}

bool PitchStrip::OnLeftUp(WidgetEvent& /*event*/) {
  if (!dragging_) return true;
  if (Captured() == this)
    ReleaseCapture();
  else
    OnCaptureLost();
  return true;
}

void PitchStrip::OnCaptureLost() {
  if (!dragging_) return;
  dragging_ = false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance()) instance->EndParameterEdit(kParameter);
}

bool PitchStrip::OnRightDown(WidgetEvent& event) {
  if (!dragging_) return true;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) instance->SetParameter(kParameter, pressValue_);
  }
  // Reuses the release path to end the drag, after the old value has been written inside the
  // bracket.
  OnLeftUp(event);
  CurrentScrollInput().ForgetRightPressWindow();
  return true;
}

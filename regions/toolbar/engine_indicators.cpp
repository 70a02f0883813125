/*
 * Turns the engine's polled readings into what the two toolbar indicators show, and asks for a
 * repaint when that has changed enough. OnShown resets the remembered state, connects tick_ to the
 * heartbeat and takes a first reading; from then on Refresh compares a new reading with the state
 * kept from before. The load halves also keep an overload time and an acknowledged time, and Tint
 * compares the two.
 */
#include "regions/toolbar/engine_indicators.h"

#include <cstdlib>

#include "editor/view/timeline_services.h"
#include "regions/toolbar/readout_layout.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr std::int64_t kFlashMs = 3000;
constexpr std::int64_t kFileLoadHeldMs = 1000;

EngineActivity ReadEngine() {
  EngineActivity activity;
  const ToolbarServices& services = GetToolbarServices();
  if (!services.engineActivity || !services.engineActivity(activity)) activity = {};
  return activity;
}

// Takes the new reading of one half; true when it shows differently.
bool Update(LoadHalf& half, double load, std::int64_t overloadMs, std::int64_t nowMs) {
  const int percent = static_cast<int>(load * 100);
  const int flash = OverloadFlash(nowMs, overloadMs);
  // The percentage is compared with the one last taken over, so a jitter of one point is ignored
  // but a slow drift is not: from 40, a reading of 41 changes nothing and 42 does.
  const bool changed = std::abs(percent - half.percent) > 1 || flash != half.flash || overloadMs != half.overloadMs;
  if (changed) {
    half.percent = percent;
    half.flash = flash;
    half.overloadMs = overloadMs;
  }
  // An overload from before the indicator was shown is acknowledged at once.
  if (!half.acknowledgedTaken) {
    half.acknowledgedMs = overloadMs;
    half.acknowledgedTaken = true;
  }
  return changed;
}

}  // namespace

int LoadHalf::Tint() const noexcept {
  return flash < PerformanceIndicator::kFaintTint && overloadMs != acknowledgedMs ? PerformanceIndicator::kFaintTint
                                                                                  : flash;
}

int OverloadFlash(std::int64_t nowMs, std::int64_t overloadMs) noexcept {
  if (overloadMs == 0) return 0;
  const std::int64_t age = nowMs - overloadMs;
  if (age >= kFlashMs || age < 0) return 0;
  // Halfway through, at an age of 1500 ms, this gives 255 - 127 = 128.
  return static_cast<int>(255 - age * 255 / kFlashMs);
}

double AgedFileLoad(double load, std::int64_t ageMs) noexcept {
  if (ageMs >= kFlashMs) return 0.0;
  if (ageMs < kFileLoadHeldMs) return load;
  // A load of 0.8 that is 2000 ms old counts as 0.8 * 1000 / 2000 = 0.4.
  return load * static_cast<double>(kFlashMs - ageMs) / static_cast<double>(kFlashMs - kFileLoadHeldMs);
}

PerformanceIndicator::PerformanceIndicator() { id = kElementId; }

PerformanceIndicator::~PerformanceIndicator() { tick_.Close(); }

std::int32_t PerformanceIndicator::Measure(std::int32_t h) {
  const std::int32_t w = ToolbarTextWidth(L"File 100") + 8;
  // The extra unit is the dividing line that Paint draws between the halves.
  return IsTwoLineReadout(h, ToolbarTextHeight()) ? w : 2 * w + 1;
}

bool PerformanceIndicator::Refresh() {
  const EngineActivity activity = ReadEngine();
  const double fileLoad = AgedFileLoad(activity.fileLoad, activity.nowMs - activity.fileLoadMs);
  // Both halves are updated before the test, since a short-circuited call would leave the file
  // half stale whenever the mix half changed.
  const bool mixChanged = Update(mix_, activity.mixLoad, activity.mixOverloadMs, activity.nowMs);
  const bool fileChanged = Update(file_, fileLoad, activity.fileOverloadMs, activity.nowMs);
  if (!mixChanged && !fileChanged) return false;
  InvalidateAll();
  return true;
}

void PerformanceIndicator::OnShown(bool shown) {
  tick_.DisconnectFromAll();
  tick_.CancelPending();
  if (shown) {
    mix_ = {};
    file_ = {};
    if (Signal* heartbeat = GetTimelineServices().heartbeat) tick_.ConnectTo(*heartbeat);
    Refresh();
  }
  Widget::OnShown(shown);
}

bool PerformanceIndicator::OnLeftDown(WidgetEvent& /*event*/) {
  // A flash still running goes on, because Tint returns it either way; what a click takes away is
  // the faint tint that would outlast it.
  mix_.acknowledgedMs = mix_.overloadMs;
  file_.acknowledgedMs = file_.overloadMs;
  InvalidateAll();
  return true;
}

MidiIndicator::MidiIndicator() { id = kElementId; }

MidiIndicator::~MidiIndicator() { tick_.Close(); }

std::int32_t MidiIndicator::Measure() { return ToolbarButtonSize() + 8; }

bool MidiIndicator::Refresh() {
  const EngineActivity activity = ReadEngine();
  const bool input = MidiLampLit(activity.nowUs, activity.midiInputUs);
  const bool output = MidiLampLit(activity.nowUs, activity.midiOutputUs);
  if (input == inputLit_ && output == outputLit_) return false;
  inputLit_ = input;
  outputLit_ = output;
  InvalidateAll();
  return true;
}

void MidiIndicator::OnShown(bool shown) {
  tick_.DisconnectFromAll();
  tick_.CancelPending();
  if (shown) {
    inputLit_ = outputLit_ = false;
    // The released images are made again by ImageFor at the next paint that needs them.
    inputLamp_.image.Release();
    outputLamp_.image.Release();
    symbol_.image.Release();
    if (Signal* heartbeat = GetTimelineServices().heartbeat) tick_.ConnectTo(*heartbeat);
    Refresh();
  }
  Widget::OnShown(shown);
}

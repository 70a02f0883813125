#pragma once
// The toolbar's engine indicators. The performance indicator (65771) shows
// the audio engine's processing load ("Mix") and the playback engine's
// render load ("File") as bars with their percentages; an overload flashes
// its half for three seconds, and one that happened while the indicator was
// shown leaves a faint tint until the indicator is clicked. The MIDI
// indicator (65772) lights its input and output lamps while MIDI came in or
// went out during the last 200 ms. Both poll on the program's heartbeat
// while shown.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/bitmap/bitmap.h"
#include "gui/widgets/widget.h"

struct EngineActivity;

// One half of the performance indicator as last shown.
struct LoadHalf {
  int percent = 0;
  int flash = 0;  // 0..255
  std::int64_t overloadMs = 0;
  // The overload time seen first after the indicator was shown, or the one
  // a click acknowledged.
  std::int64_t acknowledgedMs = 0;
  bool acknowledgedTaken = false;

  // The tint of the half: the flash, at least the faint one while an
  // overload is not acknowledged.
  int Tint() const noexcept;
};

// 255 at the overload, falling to 0 three seconds after it; 0 without one.
int OverloadFlash(std::int64_t nowMs, std::int64_t overloadMs) noexcept;
// The render load as it ages: itself for a second, then falling linearly to
// 0 at three seconds.
double AgedFileLoad(double load, std::int64_t ageMs) noexcept;

class PerformanceIndicator final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65771;
  static constexpr int kFaintTint = 64;

  PerformanceIndicator();
  ~PerformanceIndicator() override;

  // The slot's width for a height h: both halves side by side in one line.
  static std::int32_t Measure(std::int32_t h);

  // Reads the engine; true when what is shown changed (and a repaint was
  // asked for).
  bool Refresh();
  const LoadHalf& Mix() const noexcept { return mix_; }
  const LoadHalf& File() const noexcept { return file_; }

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  // A click acknowledges the overloads shown.
  bool OnLeftDown(WidgetEvent& event) override;

 private:
  static void TickThunk(void* self) { static_cast<PerformanceIndicator*>(self)->Refresh(); }

  LoadHalf mix_;
  LoadHalf file_;
  SignalCallback tick_{this, &PerformanceIndicator::TickThunk};
};

class MidiIndicator final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65772;
  static constexpr std::int64_t kLitUs = 200000;

  MidiIndicator();
  ~MidiIndicator() override;

  static std::int32_t Measure();

  // Reads the engine; true when a lamp went on or off.
  bool Refresh();
  bool InputLit() const noexcept { return inputLit_; }
  bool OutputLit() const noexcept { return outputLit_; }

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;

 private:
  static void TickThunk(void* self) { static_cast<MidiIndicator*>(self)->Refresh(); }

  // A lamp image for the element's size in its colour; made again when
  // either changes.
  struct Lamp {
    Bitmap image;
    ColorValue color = kNoTint;
  };
  Lamp inputLamp_;
  Lamp outputLamp_;
  Lamp symbol_;
  bool inputLit_ = false;
  bool outputLit_ = false;
  SignalCallback tick_{this, &MidiIndicator::TickThunk};
};

// Whether a lamp of activity at `lastUs` is lit at `nowUs`.
inline bool MidiLampLit(std::int64_t nowUs, std::int64_t lastUs) noexcept {
  return lastUs > 0 && nowUs - MidiIndicator::kLitUs < lastUs;
}

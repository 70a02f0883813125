#pragma once
// The per-frame values of a node's volume or pan ramp over a run of frames:
// frame k of the run is `first + k` frames after the ramp's message, whose
// value moves by `increment` a frame. The distance and the value are summed
// as doubles (exact below 2^53) and each frame's value becomes a float.

#include <cstdint>

struct RampRun {
  double value = 0.0;
  double increment = 0.0;
  double first = 0.0;  // frames from the message to the run's first frame
  double base = 0.0;   // the node's base volume or base pan
};

using RampFill = void (*)(const RampRun& run, std::int32_t count, float* out) noexcept;

// base × v: a gain message.
void FillGainRamp(const RampRun& run, std::int32_t count, float* out) noexcept;
// base × v³: a level (fader) message.
void FillLevelRamp(const RampRun& run, std::int32_t count, float* out) noexcept;
// A pan message's stored value (1 − pan) as a pan around the base pan,
// clamped to 0..1.
void FillPanRamp(const RampRun& run, std::int32_t count, float* out) noexcept;

// The scalar forms of a frame's value, which the vector forms match bit for
// bit.
inline double RampValue(const RampRun& run, double k) noexcept { return run.value + (run.first + k) * run.increment; }
inline float GainOf(double base, double v) noexcept { return static_cast<float>(base * v); }
inline float LevelOf(double base, double v) noexcept { return static_cast<float>(base * (v * v * v)); }
inline float PanOf(double base, double stored) noexcept {
  const double pan = (1.0 - stored) - 0.5 + base;
  return static_cast<float>(pan < 0.0 ? 0.0 : 1.0 < pan ? 1.0 : pan);
}

#pragma once
// The mixer's conversions: levels in hundredths of a decibel to linear
// factors (the floor, -4800, is silence) and pans of -100..100 to the
// nodes' 0..1 pan.

#include <cmath>

constexpr int kSilentLevel = -4800;

inline float LevelToGain(int hundredths) noexcept {
  if (hundredths <= kSilentLevel) return 0.0f;
  return static_cast<float>(std::pow(10.0, double(hundredths) / 2000.0));
}

// The pan-law setting as the mono centre gain (no silence floor).
inline float PanLawCentreGain(int hundredths) noexcept {
  return static_cast<float>(std::pow(10.0, double(hundredths) / 2000.0));
}

inline float PanToNodePan(int pan) noexcept { return float(pan + 100) / 200.0f; }

#pragma once

#include <cmath>

// What the normalised parameter values stand for. Hosts may send any float;
// these helpers read NaN and values outside 0..1 as the nearest end of the
// range, so that the room model never sees an impossible room.

inline float UnitValue(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v < 1.0f ? v : 1.0f;
}

inline float RoomAreaFromValue(float v) { return UnitValue(v) * UnitValue(v) * 9999.0f + 1.0f; }
inline float RoomAspectFromValue(float v) { return 1.0f / (1.0f - 0.95f * UnitValue(v)); }
inline float RoomHeightFromValue(float v) { return 49.0f * UnitValue(v) * UnitValue(v) + 1.0f; }
inline float WallReflectionFromValue(float v) { return 0.95f * UnitValue(v); }
inline float DampingRatioFromValue(float v) { return 0.8f * UnitValue(v) * UnitValue(v) + 0.2f; }

// Level parameters: 60 v - 48 dB, off at 0 (or below).
inline bool LevelIsOn(float v) { return v > 0.0f; }
inline float LevelDecibelsFromValue(float v) { return 60.0f * UnitValue(v) - 48.0f; }
inline double LevelGainFromValue(float v) {
  return LevelIsOn(v) ? std::pow(10.0, LevelDecibelsFromValue(v) / 20.0) : 0.0;
}

// Filter corners: logarithmic between `low` and `high` Hz, from
// single-precision logarithms.
inline float LogFrequencyFromValue(float v, float low, float high) {
  const float logLow = std::log10(low);
  const float logHigh = std::log10(high);
  return std::pow(10.0f, logLow + UnitValue(v) * (logHigh - logLow));
}
inline float LowCutFromValue(float v) { return LogFrequencyFromValue(v, 20.0f, 2000.0f); }
inline float HighCutFromValue(float v) { return LogFrequencyFromValue(v, 2000.0f, 20000.0f); }

// Delay of a tail line in seconds: 5..50 ms, scaled by 1..4 with the room size.
inline float TailDelaySecondsFromValues(float delayValue, float roomSizeValue) {
  return (0.045f * UnitValue(delayValue) + 0.005f) * (3.0f * UnitValue(roomSizeValue) + 1.0f);
}

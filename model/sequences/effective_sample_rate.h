#pragma once
// The rate to divide by when a sequence's positions are turned into time or
// frames: its own stored rate, else the application's default (itself never
// below 1). Never 0.

#include <cstdint>

#include "model/objects/model_settings.h"
#include "model/sequences/sequence.h"

inline std::int32_t EffectiveSampleRate(const Sequence& sequence) noexcept {
  const std::int32_t rate = sequence.GetSampleRate();
  if (rate > 0) return rate;
  const std::int32_t fallback = DefaultSampleRate();
  return fallback > 0 ? fallback : kFallbackSampleRate;
}

/*
 * Computes each frame's gain, level or pan from its index, not from the previous frame, so
 * rounding errors do not accumulate along a ramp.
 */
#include "engine/kernels/ramp_fill.h"

void FillGainRamp(const RampRun& run, std::int32_t count, float* out) noexcept {
  for (std::int32_t k = 0; k < count; ++k) out[k] = GainOf(run.base, RampValue(run, double(k)));
}

void FillLevelRamp(const RampRun& run, std::int32_t count, float* out) noexcept {
  for (std::int32_t k = 0; k < count; ++k) out[k] = LevelOf(run.base, RampValue(run, double(k)));
}

// Stored 0.25 around base 0.5 gives pan 0.75.
void FillPanRamp(const RampRun& run, std::int32_t count, float* out) noexcept {
  for (std::int32_t k = 0; k < count; ++k) out[k] = PanOf(run.base, RampValue(run, double(k)));
}

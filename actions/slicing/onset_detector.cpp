/*
 * Turns sensitivity and frame rate into the detector's per-frame coefficients.
 */
#include "actions/slicing/onset_detector.h"

#include <cmath>

OnsetDetector::OnsetDetector(double sensitivity, std::int32_t rate, std::int32_t channels) noexcept {
  const double r = rate > 0 ? rate : 1;
  sensitivity = sensitivity < 0.0 ? 0.0 : (sensitivity > 1.0 ? 1.0 : sensitivity);
  release_ = static_cast<float>(std::exp(-1.0 / (r * (0.1 - 0.05 * sensitivity))));
  smoothing_ = static_cast<float>(std::exp(-1.0 / (r * (0.05 - 0.02 * sensitivity))));
  // Scaled by the rate because slope is measured per frame: sensitivity 0.5 at 48000 gives 0.505 /
  // 4800, about 0.000105.
  threshold_ = static_cast<float>((1.0 - 0.99 * sensitivity) / (0.1 * r));
  invChannels_ = 1.0f / static_cast<float>(channels > 0 ? channels : 1);
}

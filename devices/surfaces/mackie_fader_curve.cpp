#include "devices/surfaces/mackie_fader_curve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kUnity = kFaderUnityPosition;
constexpr double kDbPerStepAbove = 12.0 / (kFaderTopPosition - kFaderUnityPosition);
constexpr std::uint8_t kCentreRing = 0x46;

}  // namespace

int GainFromFaderPosition(int position) noexcept {
  if (position <= 0) return kFaderMinGain;  // log10(0) has no finite value
  double db = 0.0;
  if (position < kFaderUnityPosition)
    db = 20.0 * std::log10(std::pow(position / kUnity, 3.0));
  else
    db = (position - kFaderUnityPosition) * kDbPerStepAbove;
  const double hundredths = std::max(std::min(db * 100.0, double(kFaderMaxGain)), double(kFaderMinGain));
  return int(std::lround(hundredths));
}

int FaderPositionFromGain(int gain) noexcept {
  if (gain <= kFaderMinGain) return 0;
  double position = 0.0;
  if (gain <= 0)
    position = std::cbrt(std::pow(10.0, gain / 2000.0)) * kUnity;
  else
    position = gain / 100.0 / kDbPerStepAbove + kUnity;
  return std::clamp(int(std::lround(position)), 0, kFaderTopPosition);
}

std::uint8_t PanRingValue(int pan) noexcept {
  pan = std::clamp(pan, -100, 100);
  if (pan == 0) return kCentreRing;
  return std::uint8_t((11 * pan + 1100) / 201 + 1);
}

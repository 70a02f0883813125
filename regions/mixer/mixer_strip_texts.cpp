/*
 * Turns mixer values into display text and turns wheel steps or fader positions into new values.
 * Gains travel as integer hundredths of a dB, so the formatters divide by 100 and the editing
 * functions end in ClampMixerGain. The functions keep no state and can be called in any order.
 */
#include "regions/mixer/mixer_strip_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/devices/parameter.h"

namespace {

std::wstring Printed(const wchar_t* format, double value) {
  wchar_t text[32];
  std::swprintf(text, std::size(text), format, value);
  return text;
}

}  // namespace

std::wstring MixerGainText(int gain, bool twoDecimals) {
  // Zero is answered before Printed, whose %+ format would give it a sign: "+0.00".
  if (gain == 0) return twoDecimals ? L"0.00" : L"0.0";
  if (gain <= kGainOff) return L"Off";
  return Printed(twoDecimals ? L"%+.2f" : L"%+.1f", gain / 100.0);
}

std::wstring MixerPanText(int pan) {
  if (pan == 0) return L"C";
  if (pan <= -100) return L"L";
  if (pan >= 100) return L"R";
  wchar_t text[8];
  std::swprintf(text, std::size(text), pan < 0 ? L"L%02d" : L"R%02d", pan < 0 ? -pan : pan);
  return text;
}

std::wstring MixerPeakHoldText(float level, bool twoDecimals) {
  // The negated test also catches NaN, so log10 below gets only levels above 1e-7.
  if (!(level > 1e-7f)) return L"-Inf";
  return Printed(twoDecimals ? L"%+.2f" : L"%+.1f", 20.0 * std::log10(static_cast<double>(level)));
}

int ClampMixerGain(int gain) noexcept { return std::clamp(gain, kGainOff, kGainTop); }

int MixerGainAfterWheel(int gain, int steps, bool fine) noexcept {
  return ClampMixerGain(gain + steps * (fine ? 10 : 100));
}

int MixerGainForDecibels(float decibels) noexcept {
  if (!std::isfinite(decibels)) return decibels > 0 ? kGainTop : kGainOff;
  // floor(x + 0.5) rounds negatives properly too: -1.004 dB gives -100, where a bare cast of the
  // sum would give -99.
  return ClampMixerGain(static_cast<int>(std::floor(100.0 * decibels + 0.5)));
}

float MixerGainLevel(int gain) noexcept {
  if (gain <= kGainOff) return 0.0f;
  return static_cast<float>(std::pow(10.0, gain / 2000.0));
}

double MixerParameterAfterWheel(double value, int steps, bool fine, bool level) noexcept {
  if (level) {
    // Along the cube law of the level kinds, in decibels.
    const double db = 20.0 * std::log10(value * value * value) + (fine ? 0.1 : 1.0) * steps;
    // Adding dB to the cubed value scales the value itself by a cube root: 0.5 is -18.06 dB, and
    // one coarse step up gives about 0.52.
    value = std::cbrt(std::pow(10.0, db / 20.0));
  } else {
    value += (fine ? 0.005 : 0.05) * steps;
  }
  return value >= 0.0 ? std::min(value, 1.0) : 0.0;
}

std::wstring MixerParameterText(const Parameter& parameter, double value, bool precise) {
  // A fraction of the parameter's whole range of 2^31.
  const double fraction = std::clamp(value, 0.0, 1.0) * 2147483648.0;
  // A value of 1.0 would reach 2^31, so it is capped at 2^31 - 1.
  return parameter.FormatValueText(static_cast<std::uint32_t>(std::min(fraction, 2147483647.0)), false, precise);
}

std::wstring MixerLatencyText(std::int64_t samples, std::int32_t sampleRate, double zoom) {
  // Multiplying first keeps the milliseconds, and the rest is cut off: 700 samples at 48000 give
  // 14.
  const std::int64_t ms = sampleRate > 0 ? samples * 1000 / sampleRate : 0;
  if (zoom >= 1.0) return std::to_wstring(ms) + L" ms (" + std::to_wstring(samples) + L")";
  if (zoom >= 0.6) return std::to_wstring(ms) + L" ms";
  return std::to_wstring(ms);
}

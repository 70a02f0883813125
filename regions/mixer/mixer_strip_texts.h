#pragma once
// The texts a mixer strip writes: its gain and pan values, the held peak
// of its meter, and the gain a fader drag or a wheel step gives. Plain
// functions, so that painting and editing share one formatting.

#include <cstdint>
#include <string>

class Parameter;

// Gains are hundredths of a dB from kGainOff ("Off") to kGainTop.
inline constexpr int kGainOff = -4800;
inline constexpr int kGainTop = 1200;

// "0.00" (two decimals with room for them, else one), "Off", "+1.50".
std::wstring MixerGainText(int gain, bool twoDecimals);
// "C", "L", "R", "L05", "R07" for pans from -100 to 100.
std::wstring MixerPanText(int pan);
// "-Inf" at 1e-7 or less, else the level in dB with a sign ("-6.02").
std::wstring MixerPeakHoldText(float level, bool twoDecimals);

// A gain clamped to kGainOff..kGainTop.
int ClampMixerGain(int gain) noexcept;
// The gain after n wheel steps: 1 dB each, 0.1 dB with fine steps.
int MixerGainAfterWheel(int gain, int steps, bool fine) noexcept;
// The gain a fader cap at a scale level in dB shows, rounded to the
// hundredth.
int MixerGainForDecibels(float decibels) noexcept;
// The linear level a gain puts the fader cap at.
float MixerGainLevel(int gain) noexcept;
// A parameter value (0..1) after n wheel steps: for level and send kinds
// 1 dB each (0.1 dB fine) along their cube law, else 0.05 (0.005 fine).
double MixerParameterAfterWheel(double value, int steps, bool fine, bool level) noexcept;
// A parameter's value (0..1) as the parameter writes it; precise with
// more decimals.
std::wstring MixerParameterText(const Parameter& parameter, double value, bool precise);
// A track's latency: "12 ms (529)" at zoom 1.0 or more, "12 ms" from 0.6,
// "12" below.
std::wstring MixerLatencyText(std::int64_t samples, std::int32_t sampleRate, double zoom);

#pragma once
// What the host knows of its own three effect plug-ins without loading
// them: their unique ids, the default value of every parameter and the
// value from which a parameter's value bar is drawn. The tables are filled
// once, on first use, and only read afterwards.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t kOwnEqualizerId = 0x66456e01;
inline constexpr std::int32_t kOwnPitchId = 0x744f6c01;
inline constexpr std::int32_t kOwnReverbId = 0x614d6201;

inline constexpr std::size_t kEqParameterCount = 30;
inline constexpr std::size_t kPitchParameterCount = 2;
inline constexpr std::size_t kReverbParameterCount = 35;

inline bool IsOwnEffect(std::int32_t uniqueId) {
  return uniqueId == kOwnEqualizerId || uniqueId == kOwnPitchId || uniqueId == kOwnReverbId;
}
inline bool IsOwnEqualizer(std::int32_t uniqueId) { return uniqueId == kOwnEqualizerId; }

namespace own_effect_detail {

// The equaliser's frequency fraction of f Hz on its 20 Hz .. 20 kHz log scale.
inline float EqFrequencyValue(float hz) {
  const float low = std::log10(20.0f);
  return (std::log10(hz) - low) / (std::log10(20000.0f) - low);
}

inline const std::array<float, kEqParameterCount>& EqDefaults() {
  static const std::array<float, kEqParameterCount> table = [] {
    std::array<float, kEqParameterCount> t{};
    const float oneOctaveQ = (std::log10(1.0f) + 2.0f) / 3.0f;
    constexpr float kShelfQ = 0.6666666f;
    // Band types: 0 low shelf, 1 high shelf, 2 parametric (as fractions of 15).
    const float types[6] = {0.0f, 2.0f / 15.0f, 2.0f / 15.0f, 2.0f / 15.0f, 2.0f / 15.0f, 1.0f / 15.0f};
    float hz = 200.0f;
    for (std::size_t band = 0; band < 6; ++band, hz *= 2.0f) {
      float* b = &t[band * 5];
      b[0] = 0.0f;  // enable
      b[1] = types[band];
      b[2] = EqFrequencyValue(hz);
      b[3] = 0.5f;  // gain 0 dB
      b[4] = (band == 0 || band == 5) ? kShelfQ : oneOctaveQ;
    }
    return t;
  }();
  return table;
}

inline const std::array<float, kPitchParameterCount>& PitchDefaults() {
  static const std::array<float, kPitchParameterCount> table = {0.5f, 1.0f};
  return table;
}

inline const std::array<float, kReverbParameterCount>& ReverbDefaults() {
  static const std::array<float, kReverbParameterCount> table = [] {
    std::array<float, kReverbParameterCount> t = {
        0.0f,       0.2771628f, 0.0f,       0.8421053f, 0.25f,      0.7f,       0.75f,
        0.7f,       0.5f,       0.5283262f, 0.5f,       0.75f,      0.5f,       1.0f,
        0.0f,       1.0f,       0.8f,       0.8f,       0.0f,       0.2126422f, 0.2506044f,
        0.2855422f, 0.3417355f, 0.3886911f, 0.3988244f, 0.4235845f, 0.4441444f, 0.4762177f,
        0.5187133f, 0.6542534f, 0.7051955f, 0.7533333f, 0.7948467f, 0.9559888f, 0.9884622f};
    t[0] = static_cast<float>(std::sqrt(0.0999099909990999));                        // 1000 m2
    t[2] = static_cast<float>(std::sqrt((std::sqrt(1456.25) / 2.33 - 1.0) / 49.0));  // 16.38 m
    return t;
  }();
  return table;
}

template <std::size_t N>
float Entry(const std::array<float, N>& table, std::int32_t index) {
  // Parameter numbers come from project files: anything outside the table
  // has no known default.
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : 0.0f;
}

}  // namespace own_effect_detail

// The default (0..1) of a parameter of one of the own plug-ins; 0 for any
// other plug-in and for indexes beyond the plug-in's parameters.
inline float GetParameterDefault(std::int32_t uniqueId, std::int32_t index) {
  using namespace own_effect_detail;
  switch (uniqueId) {
    case kOwnEqualizerId: return Entry(EqDefaults(), index);
    case kOwnPitchId: return Entry(PitchDefaults(), index);
    case kOwnReverbId: return Entry(ReverbDefaults(), index);
    default: return 0.0f;
  }
}

// The origin (0..1) of a parameter's value bar: 0.5 for the bipolar ones
// (gains, pitch, horizontal positions, the microphone angle), 1 for the
// reverb's high cut, else 0.
inline float GetParameterOrigin(std::int32_t uniqueId, std::int32_t index) {
  switch (uniqueId) {
    case kOwnEqualizerId:
      return index >= 0 && index < static_cast<std::int32_t>(kEqParameterCount) && index % 5 == 3 ? 0.5f : 0.0f;
    case kOwnPitchId: return index == 0 ? 0.5f : 0.0f;
    case kOwnReverbId:
      if (index == 4 || index == 6 || index == 8 || index == 10) return 0.5f;
      return index == 15 ? 1.0f : 0.0f;
    default: return 0.0f;
  }
}

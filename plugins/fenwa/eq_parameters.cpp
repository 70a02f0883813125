/*
 * Converts the equaliser's normalised parameter values to frequencies, band types, bandwidths and
 * Q, and fills the default program and the host's texts. The quotient of an index by 5 is the
 * band, and the remainder selects how the value is treated. A Q value has no fixed meaning: its
 * display and label depend on the band's Type value, which callers pass along. The text functions
 * give an empty string for an index out of range.
 */
#include "plugins/fenwa/eq_parameters.h"

#include "plugins/fenwa/eq_band_type.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const float kLog20 = std::log10(20.0f);
const float kLog20000 = std::log10(20000.0f);

// Checks the buffer again because callers also come here when it is null or has no capacity, and
// then nothing may be written.
void Empty(char* text, std::size_t capacity) {
  if (text != nullptr && capacity > 0) text[0] = '\0';
}

bool ValidIndex(int index) { return index >= 0 && index < kEqParameterCount; }

bool IsShelf(int type) {
  return type == static_cast<int>(EqBandType::LowShelf) || type == static_cast<int>(EqBandType::HighShelf);
}
bool IsPass(int type) {
  return type == static_cast<int>(EqBandType::LowPass) || type == static_cast<int>(EqBandType::HighPass);
}

}  // namespace

// The position in the table is the type number; a number outside it, such as -1, gives an empty
// string rather than null.
const char* EqBandTypeName(int type) {
  static const char* const kNames[kEqBandTypeCount] = {"Low shelf",  "High shelf", "Parametric", "Band reject",
                                                       "Band pass",  "Low pass",   "High pass"};
  return type >= 0 && type < kEqBandTypeCount ? kNames[type] : "";
}

// The range spans three decades, so 0.5 gives 10^2.801, about 632 Hz.
float EqFrequencyFromValue(float value) { return std::pow(10.0f, kLog20 + value * (kLog20000 - kLog20)); }

float EqValueFromFrequency(float hertz) { return (std::log10(hertz) - kLog20) / (kLog20000 - kLog20); }

// The factor 0.9999 keeps 1.0 just below step 16. A stored type / 15 reads back as the same type:
// 6 / 15 gives 6.399, cut to 6. Higher steps are clamped, so 1.0 gives 6 as well.
int EqTypeFromValue(float value) {
  const int t = static_cast<int>(static_cast<double>(value) * 0.9999 * 16.0);
  return std::clamp(t, 0, kEqBandTypeCount - 1);
}

// Runs from 0.01 to 10 octaves, with one octave at 2/3.
float EqBandwidthFromValue(float value) { return std::pow(10.0f, 3.0f * value - 2.0f); }

// Runs from 0.1 to 10, with 1 at 0.5.
float EqPassQFromValue(float value) { return std::pow(10.0f, 2.0f * value - 1.0f); }

float EqConditionValue(int index, float value, float frequencyLimit) {
  value = std::clamp(value, 0.0f, 1.0f);
  switch (index % 5) {
    case kEqEnable:
      return value >= 0.5f ? 1.0f : 0.0f;
    case kEqType:
      return static_cast<float>(EqTypeFromValue(value)) / 15.0f;
    case kEqFreq:
      // The limit is on the same normalised scale as the value, not in hertz.
      return std::min(value, frequencyLimit);
    default:
      return value;
  }
}

void EqDefaultProgram(float (&values)[kEqParameterCount]) {
  static const float kFrequencies[kEqBandCount] = {200, 400, 800, 1600, 3200, 6400};
  // The inverse of EqBandwidthFromValue for one octave: (0 + 2) / 3.
  const float octave = (std::log10(1.0f) + 2.0f) / 3.0f;
  for (int band = 0; band < kEqBandCount; ++band) {
    const bool shelf = band == 0 || band == kEqBandCount - 1;
    const int type = band == 0 ? 0 : shelf ? 1 : 2;
    values[EqParameterIndex(band, kEqEnable)] = 0.0f;
    values[EqParameterIndex(band, kEqType)] = static_cast<float>(type) / 15.0f;
    values[EqParameterIndex(band, kEqFreq)] = EqValueFromFrequency(kFrequencies[band]);
    values[EqParameterIndex(band, kEqGain)] = 0.5f;
    // For a shelf this is slope 0.6667 + 1/3 = 1, displayed as 9.0.
    values[EqParameterIndex(band, kEqQ)] = shelf ? 0.6666666f : octave;
  }
}

void EqParameterName(int index, char* text, std::size_t capacity) {
  if (!ValidIndex(index) || text == nullptr || capacity == 0) return Empty(text, capacity);
  static const char* const kKinds[5] = {"Enable", "Type", "Freq", "Gain", "Q"};
  // Bands count from 1 in the text: index 7 becomes "2 Freq".
  std::snprintf(text, capacity, "%d %s", index / 5 + 1, kKinds[index % 5]);
}

void EqParameterDisplay(int index, float value, float typeValue, char* text, std::size_t capacity) {
  if (!ValidIndex(index) || text == nullptr || capacity == 0) return Empty(text, capacity);
  switch (index % 5) {
    case kEqEnable:
      std::snprintf(text, capacity, "%s", EqEnabledFromValue(value) ? "On" : "Off");
      return;
    case kEqType:
      std::snprintf(text, capacity, "%s", EqBandTypeName(EqTypeFromValue(value)));
      return;
    case kEqFreq: {
      const float f = EqFrequencyFromValue(value);
      // Decimals shrink as the number grows: 20.00, 632.5, 10000.
      std::snprintf(text, capacity, f >= 10000.0f ? "%.0f" : f >= 100.0f ? "%.1f" : "%.2f", f);
      return;
    }
    case kEqGain:
      std::snprintf(text, capacity, "%.1f", EqGainFromValue(value));
      return;
    default: {
      const int type = EqTypeFromValue(typeValue);
      if (IsShelf(type)) {
        std::snprintf(text, capacity, "%.1f", 9.0f * EqShelfSlopeFromValue(value));
      } else if (IsPass(type)) {
        std::snprintf(text, capacity, "%.2f", EqPassQFromValue(value));
      } else {
        const float bw = EqBandwidthFromValue(value);
        std::snprintf(text, capacity, bw < 0.1f ? "%.3f" : "%.2f", bw);
      }
      return;
    }
  }
}

void EqParameterLabel(int index, float typeValue, char* text, std::size_t capacity) {
  if (!ValidIndex(index) || text == nullptr || capacity == 0) return Empty(text, capacity);
  const char* label = "";
  switch (index % 5) {
    case kEqFreq:
      label = "Hz";
      break;
    case kEqGain:
      label = "dB";
      break;
    case kEqQ: {
      const int type = EqTypeFromValue(typeValue);
      label = IsShelf(type) ? "dB/o" : IsPass(type) ? "" : "oct";
      break;
    }
    default:
      break;
  }
  std::snprintf(text, capacity, "%s", label);
}

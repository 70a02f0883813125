/*
 * Turns a parameter index and the program's row of normalised values into a name, a unit and a
 * number text. Label and display both check the bounds first, then the level parameters, then the
 * rest by index, so that unit and number agree. Nothing is kept between calls.
 */
#include "plugins/ambrel/dsp/reverb_parameters.h"

#include <cstdio>

#include "plugins/ambrel/dsp/reverb_quantities.h"

namespace {

// Indexed directly by ReverbParameter, so the order must follow the enum: 19 single parameters,
// then the 16 delays.
const char* const kNames[kReverbParameterCount] = {
    "Room Size", "Room Width:Length", "Room Height", "Wall Reflection",
    "Source1 X", "Source1 Y", "Source2 X", "Source2 Y",
    "Mic X", "Mic Y", "Mic Angle", "Threshold",
    "Damping", "Stereowidth", "Locut", "Hicut",
    "Reflections Level", "Diffusion Level", "Dry Level",
    "Delay 1", "Delay 2", "Delay 3", "Delay 4", "Delay 5", "Delay 6", "Delay 7", "Delay 8",
    "Delay 9", "Delay 10", "Delay 11", "Delay 12", "Delay 13", "Delay 14", "Delay 15", "Delay 16",
};

const char* const kSquareMetres = "m\xC2\xB2";
const char* const kDegrees = "\xC2\xB0";

bool IsLevel(int index) {
  return index == kReverbReflectionsLevel || index == kReverbDiffusionLevel || index == kReverbDryLevel;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FormatInteger(int value) { return std::to_string(value); }

// Filter corners: fewer decimals the higher the frequency.
std::string FormatFrequency(float hz) {
  if (hz >= 10000.0f) return Format("%.0f", hz);
  if (hz >= 100.0f) return Format("%.1f", hz);
  return Format("%.2f", hz);
}

}  // namespace

const char* ReverbParameterName(int index) {
  if (index < 0 || index >= kReverbParameterCount) return "";
  return kNames[index];
}

const char* ReverbParameterLabel(int index, const float* values) {
  if (index < 0 || index >= kReverbParameterCount) return "";
  // A level that is off displays "Off", so its unit is empty. Both functions test the raw value,
  // and NaN counts as off.
  if (IsLevel(index)) return LevelIsOn(values[index]) ? "dB" : "";
  switch (index) {
    case kReverbRoomSize: return kSquareMetres;
    case kReverbRoomHeight: return "m";
    case kReverbWallReflection:
    case kReverbDamping:
    case kReverbStereoWidth: return "%";
    case kReverbMicAngle: return kDegrees;
    case kReverbThreshold: return "dB";
    case kReverbLowCut:
    case kReverbHighCut: return "Hz";
    default: return index >= kReverbFirstDelay ? "ms" : "";
  }
}

std::string ReverbParameterDisplay(int index, const float* values) {
  if (index < 0 || index >= kReverbParameterCount) return "";
  const float v = UnitValue(values[index]);
  if (IsLevel(index)) return LevelIsOn(values[index]) ? Format("%.1f", LevelDecibelsFromValue(v)) : "Off";
  if (index >= kReverbFirstDelay) {
    // Room Size scales the delay, so this text changes with it: a delay value of 1 reads 50.0 at
    // size 0 and 200.0 at size 1.
    return Format("%.1f", TailDelaySecondsFromValues(v, values[kReverbRoomSize]) * 1000.0f);
  }
  switch (index) {
    case kReverbRoomSize: {
      const double area = 1.0 + 9999.0 * static_cast<double>(v * v);
      // Fewer decimals the larger the area: v = 0.5 gives 2500.75, shown as "2501".
      return Format(area < 100.0 ? "%.2f" : area < 1000.0 ? "%.1f" : "%.0f", area);
    }
    // v is at most 1, so the divisor stays near 0.05 or above and the ratio runs from 1:1.00 to
    // 1:20.00.
    case kReverbRoomAspect: return Format("1:%.2f", 1.0 / (1.0 - 0.95 * v));
    case kReverbRoomHeight: return Format("%.2f", RoomHeightFromValue(v));
    case kReverbWallReflection: return FormatInteger(static_cast<int>(WallReflectionFromValue(v) * 100.0f));
    case kReverbMicAngle: return Format("%.0f", 360.0f * v - 180.0f);
    case kReverbThreshold: return Format("%.1f", 24.0f * (v - 1.0f));
    case kReverbDamping:
    // The cast cuts instead of rounding: 0.999 reads 99.
    case kReverbStereoWidth: return FormatInteger(static_cast<int>(100.0f * v));
    case kReverbLowCut: return FormatFrequency(LowCutFromValue(v));
    case kReverbHighCut: return FormatFrequency(HighCutFromValue(v));
    default: return Format("%.2f", 2.0f * v - 1.0f);  // source and microphone positions
  }
}

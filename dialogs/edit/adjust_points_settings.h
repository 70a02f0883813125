#pragma once
// The Adjust Points dialog's values, kept in the setup section
// AdjustPoints1: the Clipboard option and eight numbers with decimals. The
// dialog works in one value mode fixed by the parameter the curve controls
// (percent, MIDI 0..127 or decibels); each mode binds its own target and
// offset fields, the strength and randomize fields are shared.

#include <array>
#include <cstdint>

class IniFile;
class Parameter;

enum class AdjustPointsMode : std::uint8_t { kPercent = 1, kMidi = 2, kDecibel = 4 };
inline constexpr std::uint8_t kAllAdjustPointsModes = 7;

struct AdjustPointsSettings {
  bool clipboard = false;
  double valuePercent = 100;
  double valueMidi = 127;
  double valueDecibel = 0;
  double strength = 0;
  double offsetPercent = 0;
  double offsetMidi = 0;
  double offsetDecibel = 0;
  double randomize = 0;

  // Clipboard is on only for "1" and a missing key leaves it; a number that
  // is missing or does not scan as "%lg" gives its field's default, a read
  // one is held to its field's range.
  void Load(IniFile& file);
  // Clipboard, then the eight numbers in field order, written with "%lg".
  void Save(IniFile& file) const;

  // The mode's target and offset fields.
  static double AdjustPointsSettings::*TargetOf(AdjustPointsMode mode);
  static double AdjustPointsSettings::*OffsetOf(AdjustPointsMode mode);
};

struct AdjustPointsField {
  const char* key;
  double AdjustPointsSettings::*member;
  int editId;
  int knobId;
  std::uint8_t modes;  // the AdjustPointsMode bits the field is shown in
  bool fractional;     // keeps decimals; else shown and used rounded
  double minimum;
  double maximum;
  double defaultValue;
};

inline constexpr std::uint8_t kPercentMode = static_cast<std::uint8_t>(AdjustPointsMode::kPercent);
inline constexpr std::uint8_t kMidiMode = static_cast<std::uint8_t>(AdjustPointsMode::kMidi);
inline constexpr std::uint8_t kDecibelMode = static_cast<std::uint8_t>(AdjustPointsMode::kDecibel);

inline constexpr std::array<AdjustPointsField, 8> kAdjustPointsFields{{
    {"ValuePercent", &AdjustPointsSettings::valuePercent, 2018, 2019, kPercentMode, true, 0, 100, 100},
    {"ValueMIDI", &AdjustPointsSettings::valueMidi, 2018, 2019, kMidiMode, true, 0, 127, 127},
    {"ValueDecibel", &AdjustPointsSettings::valueDecibel, 2018, 2019, kDecibelMode, true, -140, 0, 0},
    {"Strength", &AdjustPointsSettings::strength, 2015, 2016, kAllAdjustPointsModes, false, -100, 100, 0},
    {"OffsetPercent", &AdjustPointsSettings::offsetPercent, 2006, 2007, kPercentMode, true, -100, 100, 0},
    {"OffsetMIDI", &AdjustPointsSettings::offsetMidi, 2006, 2007, kMidiMode, true, -127, 127, 0},
    {"OffsetDecibel", &AdjustPointsSettings::offsetDecibel, 2006, 2007, kDecibelMode, true, -60, 60, 0},
    {"Randomize", &AdjustPointsSettings::randomize, 2011, 2012, kAllAdjustPointsModes, false, 0, 100, 0},
}};

// Decibels for level and send curves, 0..127 for a MIDI message parameter
// with 128 steps, percent otherwise and without a parameter.
AdjustPointsMode AdjustPointsModeOf(const Parameter* parameter);

// A point's value (2^31 = full scale) in the mode's unit: decibels by the
// cubic level law with a floor of -140, 0..127, or percent.
double PointValueInMode(AdjustPointsMode mode, std::uint32_t value);

// What the raw-value action computes with in percent and MIDI modes.
struct AdjustPointsArguments {
  std::int64_t target;
  std::int32_t strength;
  std::int64_t offset;
  std::int32_t randomize;
};
AdjustPointsArguments PointsArgumentsOf(const AdjustPointsSettings& settings, AdjustPointsMode mode);
// The strength and randomize numbers as the actions take them.
std::int32_t RoundedPercent(double value);

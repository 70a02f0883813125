#pragma once
// The six track settings a parameter readout shows: their labels, knob and
// slider ranges, how each is read from a track, and their value texts.

#include <cstdint>
#include <string>

class Track;

enum class ReadoutKind : std::int32_t {
  kTranspose = 0,
  kRandomTiming = 1,
  kRandomVelocity = 2,
  kGain = 3,
  kPan = 4,
  kSend = 5,
};

struct ReadoutKindInfo {
  const wchar_t* label;
  // Knob: bounds, steps, origin value and drag step.
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t steps;
  std::int32_t origin;
  std::int32_t dragStep;
  // Slider: default value and law (the bounds are the knob's).
  std::int32_t sliderDefault;
  bool levelLaw;
  // The widest value text, for measuring.
  const wchar_t* widestSample;
};

const ReadoutKindInfo& InfoOf(ReadoutKind kind);
// The value the default of the kind is reset to (0, or silence for send).
std::int32_t DefaultValueOf(ReadoutKind kind);
std::int32_t ReadTrackValue(ReadoutKind kind, const Track& track);
// "+3", "12 ms", "40%", "-3.50", "Off", "L37", "C", ...
std::wstring FormatReadoutValue(ReadoutKind kind, std::int32_t value);

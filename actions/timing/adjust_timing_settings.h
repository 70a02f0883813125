#pragma once
// The settings of the Adjust Timing dialog: grid, quantize mode, start
// and end strength, the sensitivity window, randomisation and swing, kept
// in the setup section AdjustTiming1.

#include <cstdint>

class IniFile;

namespace quantize_mode {
constexpr std::int32_t kStart = 0;             // "Quantize start"
constexpr std::int32_t kStartAndLength = 1;    // "Quantize start - Quantize length"
constexpr std::int32_t kStartSetLength = 2;    // "Quantize start - Set length"
constexpr std::int32_t kStartAndEnd = 3;       // "Quantize start - Quantize end"
constexpr std::int32_t kEnd = 4;               // "Quantize end"
constexpr std::int32_t kCount = 5;
}  // namespace quantize_mode

struct AdjustTimingSettings {
  std::int32_t grid = 4;  // a 1/16 note
  std::int32_t editor = 0;
  std::int32_t quantizeMode = quantize_mode::kStart;
  std::int32_t startStrength = 100;  // percent
  std::int32_t endStrength = 100;
  std::int32_t sensitivityLow = 0;  // percent of half a grid step
  std::int32_t sensitivityHigh = 100;
  std::int32_t startRandom = 0;  // percent of a grid step
  std::int32_t endRandom = 0;
  std::int32_t swing = 0;  // percent, -100..100
  // Not stored: chosen by the dialog.
  bool fromUnadjusted = false;
  std::uint32_t seed = 5489;

  // Missing or unreadable keys keep their current value; a grid code or a
  // mode out of range is brought into it.
  void Load(IniFile& file);
  void Save(IniFile& file) const;
};

#pragma once
// The Adjust Sound Events dialog's values, kept in the setup section
// AdjustSoundEvents1: the Clipboard option, the gain target with its
// strength and offset (hundredths of a dB), and the pan, fade times
// (tenths of a millisecond) and fade curves (percent) that are set only
// where their enable flag is on. Each field has one range that its edit,
// its knob and the loader all hold it to, so that no value changes
// across a restart.

#include <array>
#include <cstdint>

#include "model/events/sound_event_fade.h"

class IniFile;

struct SoundEventAdjustSettings {
  bool clipboard = false;
  std::int32_t gain = 0;
  std::int32_t strength = 0;
  std::int32_t offset = 0;
  std::int32_t pan = 0;
  std::int32_t fadeInTime = 0;
  std::int32_t fadeInX1 = 0;
  std::int32_t fadeInX2 = 0;
  std::int32_t fadeOutTime = 0;
  std::int32_t fadeOutX1 = 0;
  std::int32_t fadeOutX2 = 0;
  bool panOn = false;
  bool fadeInTimeOn = false;
  bool fadeInCurveOn = false;
  bool fadeOutTimeOn = false;
  bool fadeOutCurveOn = false;

  // Clipboard is on only for "1" and a missing key leaves it; a number that
  // is missing or unreadable gives its field's default, a read one is held
  // to its field's range; an enable key is on only for "1".
  void Load(IniFile& file);
  // Clipboard, the five enable keys, then the ten numbers, in field order.
  void Save(IniFile& file) const;

  // The block an event with the old one gets at the sample rate: the gain
  // pulled toward the target by the strength, offset and held to the
  // level range; pan, fade times and curves where enabled.
  SoundEventFade Adjusted(const SoundEventFade& old, std::int32_t sampleRate) const;
  // Takes the gain, pan, fade times and curves of a copied event (strength
  // and offset stay), the fade lengths turned into tenths of a millisecond.
  void TakeFrom(const SoundEventFade& copied, std::int32_t sampleRate);
};

struct SoundEventAdjustField {
  const char* key;
  std::int32_t SoundEventAdjustSettings::*member;
  const char* enableKey;  // nullptr: always on
  bool SoundEventAdjustSettings::*enabled;
  int editId;
  int enableBoxId;  // 0: none
  int knobId;       // 0: none
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
  std::int32_t unitsPerShown;  // kept units per unit the edit shows
};

inline constexpr std::int32_t kGainFloor = -4800;  // -48 dB
inline constexpr std::int32_t kGainCeiling = 1200;  // +12 dB
inline constexpr std::int32_t kLongestFade = 3600000;  // tenths of a millisecond

inline constexpr std::array<SoundEventAdjustField, 10> kSoundEventAdjustFields{{
    {"Gain", &SoundEventAdjustSettings::gain, nullptr, nullptr, 2039, 0, 2040, kGainFloor, kGainCeiling, 0, 100},
    {"Strength", &SoundEventAdjustSettings::strength, nullptr, nullptr, 2052, 0, 2053, -100, 100, 0, 1},
    {"Offset", &SoundEventAdjustSettings::offset, nullptr, nullptr, 2044, 0, 2045, -4800, 4800, 0, 100},
    {"Pan", &SoundEventAdjustSettings::pan, "EnablePan", &SoundEventAdjustSettings::panOn, 2050, 2047, 0, -100, 100, 0, 1},
    {"FadeInTime", &SoundEventAdjustSettings::fadeInTime, "EnableFadeInTime", &SoundEventAdjustSettings::fadeInTimeOn, 2026, 2023, 0, 0, kLongestFade, 0, 10},
    {"FadeInX1", &SoundEventAdjustSettings::fadeInX1, "EnableFadeInCurve", &SoundEventAdjustSettings::fadeInCurveOn, 2027, 2024, 0, 0, 100, 0, 1},
    {"FadeInX2", &SoundEventAdjustSettings::fadeInX2, nullptr, nullptr, 2029, 0, 0, 0, 100, 0, 1},
    {"FadeOutTime", &SoundEventAdjustSettings::fadeOutTime, "EnableFadeOutTime", &SoundEventAdjustSettings::fadeOutTimeOn, 2034, 2031, 0, 0, kLongestFade, 0, 10},
    {"FadeOutX1", &SoundEventAdjustSettings::fadeOutX1, "EnableFadeOutCurve", &SoundEventAdjustSettings::fadeOutCurveOn, 2035, 2032, 0, 0, 100, 0, 1},
    {"FadeOutX2", &SoundEventAdjustSettings::fadeOutX2, nullptr, nullptr, 2037, 0, 0, 0, 100, 0, 1},
}};

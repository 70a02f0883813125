#pragma once
// The fade block of a Sound event: gain, pan, the two curve percentages of
// each fade and the two fade lengths (source frames), read, written and
// compared as a whole.

#include <cstdint>

struct SoundEvent;

struct SoundEventFade {
  std::int16_t gain = 0;  // hundredths of a dB
  std::int8_t pan = 0;
  std::uint8_t fadeInCurve[2] = {0, 0};
  std::uint8_t fadeOutCurve[2] = {0, 0};
  std::int64_t fadeIn = 0;
  std::int64_t fadeOut = 0;

  bool operator==(const SoundEventFade& other) const noexcept;

  static SoundEventFade Of(const SoundEvent& event) noexcept;
  void WriteTo(SoundEvent& event) const noexcept;
};

#pragma once
// The motor faders' scale: 10-bit positions 0..1023 against track gains in
// hundredths of a dB (-4800..1200). 0 dB sits at 776; below it the gain
// follows the cube of the position, above it a straight line to +12 dB at
// 1023.

#include <cstdint>

inline constexpr int kFaderUnityPosition = 776;
inline constexpr int kFaderTopPosition = 1023;
inline constexpr int kFaderMinGain = -4800;
inline constexpr int kFaderMaxGain = 1200;

// Rounded to the nearest hundredth and clamped; positions at or below 0
// are the bottom of the scale.
int GainFromFaderPosition(int position) noexcept;
// Rounded to the nearest position (halves away from zero), 0..1023.
int FaderPositionFromGain(int gain) noexcept;

// The V-Pot ring of a pan value -100..100: the centre LED for 0, else one
// of the eleven single dots.
std::uint8_t PanRingValue(int pan) noexcept;

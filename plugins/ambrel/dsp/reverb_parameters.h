#pragma once

#include <string>

// The 35 parameters of the reverb, in the order hosts store them.
enum ReverbParameter {
  kReverbRoomSize = 0,
  kReverbRoomAspect = 1,
  kReverbRoomHeight = 2,
  kReverbWallReflection = 3,
  kReverbSource1X = 4,
  kReverbSource1Y = 5,
  kReverbSource2X = 6,
  kReverbSource2Y = 7,
  kReverbMicX = 8,
  kReverbMicY = 9,
  kReverbMicAngle = 10,
  kReverbThreshold = 11,
  kReverbDamping = 12,
  kReverbStereoWidth = 13,
  kReverbLowCut = 14,
  kReverbHighCut = 15,
  kReverbReflectionsLevel = 16,
  kReverbDiffusionLevel = 17,
  kReverbDryLevel = 18,
  kReverbFirstDelay = 19,
};

inline constexpr int kReverbParameterCount = 35;
inline constexpr int kReverbProgramCount = 32;
inline constexpr int kReverbDelayCount = 16;

// Texts of parameter `index`; an index outside 0..34 gives empty texts.
// `values` is the current program's row of 35 normalised values (the display
// of a delay depends on the Room Size as well).
const char* ReverbParameterName(int index);
const char* ReverbParameterLabel(int index, const float* values);
std::string ReverbParameterDisplay(int index, const float* values);

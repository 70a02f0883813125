#pragma once

#include <cstddef>

// The pitch effect's two parameters and their texts.
enum PitchParameter { kPitchParameter = 0, kMixParameter = 1, kPitchParameterCount = 2 };

inline constexpr float kPitchDefaults[kPitchParameterCount] = {0.5f, 1.0f};

// Name, unit label and display text of a parameter; indexes out of range
// give empty texts. Every text is cut to fit capacity and terminated.
void PitchParameterName(int index, char* text, std::size_t capacity);
void PitchParameterLabel(int index, char* text, std::size_t capacity);
// Pitch: cents with a sign, "0" at exactly 0.5; Mix: percent.
void PitchParameterDisplay(int index, float value, char* text, std::size_t capacity);

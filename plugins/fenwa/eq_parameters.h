#pragma once

// The equaliser's 30 parameters: index = 5 × band + kind. Value mappings,
// conditioning of incoming values and the texts the host shows.

#include <cstddef>

constexpr int kEqBandCount = 6;
constexpr int kEqParameterCount = 30;

enum EqParameterKind : int { kEqEnable = 0, kEqType = 1, kEqFreq = 2, kEqGain = 3, kEqQ = 4 };

constexpr int EqParameterIndex(int band, int kind) { return 5 * band + kind; }

// Normalised value 0..1 to Hz, logarithmic from 20 Hz to 20 kHz, and back.
float EqFrequencyFromValue(float value);
float EqValueFromFrequency(float hertz);
// The band type of a stored Type value, 0..6.
int EqTypeFromValue(float value);
inline bool EqEnabledFromValue(float value) { return value >= 0.5f; }
inline float EqGainFromValue(float value) { return 36.0f * value - 18.0f; }
// Shelf slope S, bandwidth in octaves, pass-filter Q.
inline float EqShelfSlopeFromValue(float value) { return value + 1.0f / 3.0f; }
float EqBandwidthFromValue(float value);
float EqPassQFromValue(float value);

// The value setParameter stores for an incoming value: Enable to 0 or 1,
// Type to its step, Freq lowered to frequencyLimit. Values are clamped into
// 0..1 first.
float EqConditionValue(int index, float value, float frequencyLimit);

// The default program "Default".
void EqDefaultProgram(float (&values)[kEqParameterCount]);

// Texts for the host; `type` is the band's stored Type value (for the Q texts).
void EqParameterName(int index, char* text, std::size_t capacity);
void EqParameterDisplay(int index, float value, float typeValue, char* text, std::size_t capacity);
void EqParameterLabel(int index, float typeValue, char* text, std::size_t capacity);

#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Test signals and measurements for the pitch effect.

inline std::vector<double> MakeSine(double frequency, double sampleRate, int length,
                                    double amplitude = 0.5) {
  std::vector<double> signal(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i)
    signal[static_cast<size_t>(i)] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate);
  return signal;
}

// Deterministic white noise in -amplitude..amplitude.
inline std::vector<double> MakeNoise(int length, uint32_t seed, double amplitude = 0.5) {
  std::vector<double> signal(static_cast<size_t>(length));
  uint32_t state = seed * 2654435761u + 1u;
  for (auto& sample : signal) {
    state = state * 1664525u + 1013904223u;
    sample = amplitude * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
  }
  return signal;
}

// Fundamental frequency from the positive-going zero crossings of
// signal[begin, end), each located by linear interpolation: the number of
// whole periods between the first and the last crossing over their distance.
inline double MeasureFrequency(const std::vector<double>& signal, size_t begin, size_t end,
                               double sampleRate) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = begin + 1; i < end; ++i) {
    const double a = signal[i - 1], b = signal[i];
    if (a < 0.0 && b >= 0.0) {
      const double position = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0.0) first = position;
      last = position;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * sampleRate / (last - first);
}

inline double Cents(double measured, double expected) {
  return 1200.0 * std::log2(measured / expected);
}

inline double Rms(const std::vector<double>& signal, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += signal[i] * signal[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

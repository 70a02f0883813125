#pragma once

// The lengths of the time stretcher at one sample rate, in samples, and the
// constant delay of the whole pitch shifter that follows from them.
struct StretchLengths {
  int segment = 0;       // N: 40 ms of input passed unchanged per cycle
  int overlap = 0;       // L: crossfade length
  int capture = 0;       // reference captured after each run (equals L by default)
  int searchWindow = 0;  // W: overlap plus the offsets searched for the best match
  int inputHistory = 0;  // input the stretcher may need behind the newest sample
  int latency = 0;       // delay of the shifted signal behind the input
};

inline constexpr float kOverlapFactor = 0.375f;
inline constexpr float kCaptureFactor = 0.375f;
inline constexpr float kSearchFactor = 0.18f;

inline constexpr int kSincTaps = 65;
inline constexpr int kSincDelay = (kSincTaps - 1) / 2;

// The rate the shifter works at: a rate that is not positive (or not a
// number) is taken as 44100 Hz, others are kept within 8 kHz..768 kHz.
double UsableSampleRate(double sampleRate);

// Lengths at UsableSampleRate(sampleRate).
StretchLengths ComputeStretchLengths(double sampleRate, float overlapFactor = kOverlapFactor,
                                     float captureFactor = kCaptureFactor,
                                     float searchFactor = kSearchFactor);

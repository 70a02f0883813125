#pragma once

// The modulation of the tail's lines: once every sixteen samples a line's
// sine oscillator steps and places the line's reader, with the weights of a
// four-point interpolation, that many slots from its write position. The
// float network steps all sixteen oscillators at once in vector lanes, ahead
// of their turns; the vector paths give the scalar step's values bit for
// bit (the same double and float operations in the same order, no FMA).

#include "plugins/base/processor_features.h"

inline constexpr int kTailOscillators = 16;

// The next value of an oscillator; where the recursion overshoots 1 or -1
// it is held there and the oscillator restarts from its peak.
inline double StepOscillator(double coefficient, double& current, double& previous, double reset) {
  double s = coefficient * current - previous;
  if (s >= 1.0) {
    s = 1.0;
    previous = reset;
  } else if (s <= -1.0) {
    s = -1.0;
    previous = -reset;
  } else {
    previous = current;
  }
  current = s;
  return s;
}

// A reader placed for oscillator value s: read = write + offset (plus the
// length where that is negative), and the interpolation weights of slots
// read - 2 + 3, + 2, + 1, + 0.
template <typename Sample>
struct ReaderPlace {
  int offset;
  Sample w0, w1, w2, w3;
};

template <typename Sample>
inline ReaderPlace<Sample> PlaceReaderFor(float s, float depth, double delay, int length) {
  const double u = static_cast<double>(s) * depth + delay;
  const int v = length - static_cast<int>(length - u);
  const Sample a = static_cast<float>(v - u);
  constexpr Sample kSixth = Sample{1} / 6;
  const Sample am1 = a - 1, am2 = a - 2, ap1 = a + 1;
  return {v - length, -a * am1 * am2 * kSixth, ap1 * am1 * am2 * Sample{0.5}, -ap1 * a * am2 * Sample{0.5},
          ap1 * a * am1 * kSixth};
}

// The oscillators and what placing a reader needs of each line, line by
// line in lanes (depth a float and length an int, held as doubles).
struct TailOscillators {
  alignas(32) double coefficient[kTailOscillators];
  alignas(32) double current[kTailOscillators];
  alignas(32) double previous[kTailOscillators];
  alignas(32) double reset[kTailOscillators];
  alignas(32) double depth[kTailOscillators];
  alignas(32) double delay[kTailOscillators];
  alignas(32) double length[kTailOscillators];
};

// Every oscillator's next step and the float reader it places; the
// oscillators themselves stay as they were, for each line to take its step
// on its turn.
struct TailMoves {
  alignas(32) double current[kTailOscillators];
  alignas(32) double previous[kTailOscillators];
  alignas(32) float w0[kTailOscillators];
  alignas(32) float w1[kTailOscillators];
  alignas(32) float w2[kTailOscillators];
  alignas(32) float w3[kTailOscillators];
  alignas(32) int offset[kTailOscillators];
};

using TailMoveKernel = void (*)(const TailOscillators& oscillators, TailMoves& moves);

void MoveTailReadersScalar(const TailOscillators& oscillators, TailMoves& moves) noexcept;
// Null where the build has none; whether the processor runs AVX2 is the
// caller's question.
TailMoveKernel Sse2TailMoves() noexcept;
TailMoveKernel Avx2TailMoves() noexcept;
// The widest the processor runs.
TailMoveKernel ChosenTailMoves() noexcept;

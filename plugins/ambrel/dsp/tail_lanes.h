#pragma once

// The float tail network's sixteen lines laid out lane by lane for the
// vector paths: what one sample of the network reads and writes, copied in
// from the lines at the start of a run and back at its end. A step kernel
// does for one sample what TailNetwork<float>::Run does after the
// modulation, with the same float operations in the same order.

#include "plugins/base/processor_features.h"

inline constexpr int kTailLanes = 16;

struct TailLanes {
  // Interpolation weights of slots read - 2 + 3, + 2, + 1, + 0.
  alignas(32) float w0[kTailLanes];
  alignas(32) float w1[kTailLanes];
  alignas(32) float w2[kTailLanes];
  alignas(32) float w3[kTailLanes];
  alignas(32) float b0[kTailLanes];
  alignas(32) float a1[kTailLanes];
  alignas(32) float damping[kTailLanes];
  alignas(32) float left[kTailLanes];
  alignas(32) float right[kTailLanes];
  alignas(32) int read[kTailLanes];
  alignas(32) int write[kTailLanes];
  alignas(32) int length[kTailLanes];
  float* data[kTailLanes];  // each line's slot -2
  float inputGain = 0, mainGain = 0, crossGain = 0;
};

// The end of a step, the same in every kernel: the values written to the
// lines' write slots, and to the mirrors of slots 0, length - 2 and
// length - 1 where some line writes one of those (`edges`), then the two
// outputs from the summed lines.
inline void WriteSlots(TailLanes& t, const float* values, bool edges) {
  for (int l = 0; l < kTailLanes; ++l) t.data[l][t.write[l] + 2] = values[l];
  if (!edges) return;
  for (int l = 0; l < kTailLanes; ++l) {
    const int w = t.write[l];
    if (w == 0) t.data[l][t.length[l] + 2] = values[l];
    if (w >= t.length[l] - 2) t.data[l][w + 2 - t.length[l]] = values[l];
  }
}

inline void MixOutputs(const TailLanes& t, float sumLeft, float sumRight, float* left, float* right) {
  *left = t.mainGain * sumLeft + t.crossGain * sumRight;
  *right = t.mainGain * sumRight + t.crossGain * sumLeft;
}

// One sample: the lines read, damped, summed and fed back; the outputs.
using TailStepKernel = void (*)(TailLanes& lanes, float input, float* left, float* right);

// Null where the build has none; whether the processor runs AVX2 is the
// caller's question.
TailStepKernel Sse2TailStep() noexcept;
TailStepKernel Avx2TailStep() noexcept;
// The widest the processor runs; null (the scalar loop) without any.
inline TailStepKernel ChosenTailStep() noexcept {
  static const TailStepKernel chosen =
      Avx2TailStep() != nullptr && ProcessorRunsAvx2() ? Avx2TailStep() : Sse2TailStep();
  return chosen;
}

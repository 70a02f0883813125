#pragma once

// The float tail network's sixteen lines laid out lane by lane for the
// vector paths: what one sample of the network reads and writes, copied in
// from the lines at the start of a run and back at its end. A step kernel
// does for one sample what TailNetwork<float>::Run does after the
// modulation, with the same float operations in the same order, except that
// the values for the lines wait in the stage (below).

#include "plugins/base/processor_features.h"

inline constexpr int kTailLanes = 16;

// The values steps give the lines, a row a sample, until the network moves
// a run of them into each line at once (FlushStaged) instead of sixteen
// scattered stores a sample. They may wait only while no line reads a slot
// that soon after its writing.
inline constexpr int kTailStagedSamples = 8;

struct TailStage {
  alignas(32) float rows[kTailStagedSamples][kTailLanes];
  int count = 0;
  int limit = 1;  // the step that fills this many rows flushes them
};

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
  TailStage stage;
};

// The next row of the stage, for a step to fill.
inline float* NextStagedRow(TailLanes& t) { return t.stage.rows[t.stage.count++]; }

// Writes the staged rows of one line, row 0 first, each to the slot its
// step wrote (the write positions have moved on past them) and to the
// mirror of slot 0, length - 2 or length - 1.
void FlushStagedLine(TailLanes& lanes, int line) noexcept;
// Every line's; leaves the stage empty.
void FlushStaged(TailLanes& lanes) noexcept;

// The slot staged row 0 of a line went to; whether the count rows reach
// slots first - count + 1 .. first, neither wrapping nor touching a slot
// that has a mirror.
inline int FirstStagedSlot(const TailLanes& t, int l) {
  const int first = t.write[l] + t.stage.count;
  return first >= t.length[l] ? first - t.length[l] : first;
}
inline bool StagedRunIsPlain(const TailLanes& t, int l, int first) {
  return first >= t.stage.count && first <= t.length[l] - 3;
}

inline void MixOutputs(const TailLanes& t, float sumLeft, float sumRight, float* left, float* right) {
  *left = t.mainGain * sumLeft + t.crossGain * sumRight;
  *right = t.mainGain * sumRight + t.crossGain * sumLeft;
}

// One sample: the lines read, damped, summed, their next values staged; the
// outputs.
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

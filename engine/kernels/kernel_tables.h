#pragma once
// The tables of sample kernels, chosen by format pair (and replace or add).
//
// Index of the 72-entry tables: mode × 36 + source format × 6 + destination
// format, mode 0 replacing the destination, mode 1 adding into it. The
// 36-entry tables are indexed source × 6 + destination. Entries for pairs no
// caller asks for are null: the mixing tables take every source format but
// add only into float32, float64, int16 and int32, the gain tables replace
// only float destinations, and the pan tables write only float ones.
//
// The file-conversion table holds planar conversions reduced to the
// destination's valid bits in entries 0..35 and strided conversions in
// entries 36..71.

#include <atomic>
#include <cstdint>

#include "engine/kernels/kernel_args.h"
#include "engine/kernels/overview_scan.h"
#include "engine/kernels/ramp_fill.h"

constexpr std::int32_t kKernelModeReplace = 0;
constexpr std::int32_t kKernelModeAdd = 1;

constexpr std::int32_t KernelIndex(std::int32_t mode, std::int32_t source, std::int32_t destination) noexcept {
  return mode * 36 + source * 6 + destination;
}

struct SampleConverterTable {
  SampleKernel PlainKernels[72] = {};
  SampleKernel GainKernels[72] = {};
  SampleKernel GainRampKernels[72] = {};
  SampleKernel ScaledGainRampKernels[72] = {};
  SampleKernel StereoPanLeftKernels[72] = {};
  SampleKernel StereoPanRightKernels[72] = {};
  SampleKernel StereoPanLeftConstKernels[72] = {};
  SampleKernel StereoPanRightConstKernels[72] = {};
  SampleKernel MonoPanLawLeftKernels[36] = {};
  SampleKernel MonoPanLawRightKernels[36] = {};
  SampleKernel MonoPanLawLeftConstKernels[36] = {};
  SampleKernel MonoPanLawRightConstKernels[36] = {};
  SampleKernel FileConvertKernels[72] = {};
  // Non-zero where the three gain tables' kernels take peaks
  // (KernelArgs::peaks).
  std::uint8_t GainKernelsTakePeaks[72] = {};
  // Minimum and maximum overview values of a run of samples, by format.
  OverviewScan OverviewScanKernels[6] = {};
  // A node's per-frame volume (gain and level messages) and pan values.
  RampFill GainRampFill = nullptr;
  RampFill LevelRampFill = nullptr;
  RampFill PanRampFill = nullptr;
};

// The tables with only the scalar kernels.
const SampleConverterTable& ScalarSampleKernels() noexcept;
// The tables with the vector kernels in place where there are some; the
// same as the scalar tables on a processor without SSE2.
const SampleConverterTable& VectorSampleKernels() noexcept;
// The vector tables with the AVX2 kernels in place of some SSE2 ones; the
// same as the vector tables on a processor without AVX2.
const SampleConverterTable& Avx2SampleKernels() noexcept;
// Whether this processor runs the vector kernels.
bool ProcessorHasVectorKernels() noexcept;
// The tables every caller uses: chosen once, on first use at start-up, from
// the processor's features (ChooseSampleKernels), and from then on found by
// one load, inline (the audio cycle asks for them at every mix).
const SampleConverterTable& ChooseSampleKernels() noexcept;
extern std::atomic<const SampleConverterTable*> gChosenSampleKernels;
inline const SampleConverterTable& SampleKernels() noexcept {
  const SampleConverterTable* chosen = gChosenSampleKernels.load(std::memory_order_acquire);
  return chosen != nullptr ? *chosen : ChooseSampleKernels();
}

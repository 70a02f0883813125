/*
 * Fills a kernel table with scalar function pointers, instantiated for each pairing of six source
 * and six destination formats. FillScalarKernels resets the table, FillAll expands the 36 pairings
 * at compile time, and FillPair writes the slots of one pairing. Slots that FillPair skips keep
 * the table's default value, and the ramp fills, which depend on no format, are set last.
 */
#include "engine/kernels/scalar_kernels.h"

#include <utility>

#include "engine/kernels/kernel_loops.h"
#include "engine/kernels/ramp_fill.h"

namespace {

using namespace kernel_loops;

// The formats the mixing tables add into. Every format is a mixing source:
// sound rings hold the sound's own format.
constexpr bool IsAddDestination(std::int32_t f) { return f != kInt8 && f != kInt24; }
constexpr bool IsFloat(std::int32_t f) { return f == kFloat32 || f == kFloat64; }

template <class S, class D>
SampleKernel PlainReplace() {
  // Equal formats need only the sample width, so the bytes are copied and no conversion can alter
  // them.
  if constexpr (S::kFormat == D::kFormat) {
    return &CopyKernel<S::kBytes>;
  } else {
    return &PlanarKernel<&ConvertRun<S, D>>;
  }
}

template <std::int32_t Si, std::int32_t Di>
void FillPair(SampleConverterTable& t) {
  using S = Of<Si>;
  using D = Of<Di>;
  constexpr std::int32_t pair = FormatPairIndex(Si, Di);
  // In the mixing tables the first 36 slots replace the destination and the next 36 add to it, so
  // pair 7 adds from slot 43.
  constexpr std::int32_t add = 36 + pair;

  t.PlainKernels[pair] = PlainReplace<S, D>();
  if constexpr (IsAddDestination(Di)) t.PlainKernels[add] = &PlanarKernel<&AddRun<S, D>>;

  if constexpr (IsAddDestination(Di)) {
    // Int16 and int32 destinations get gain kernels in add mode only.
    if constexpr (IsFloat(Di)) {
      t.GainKernels[pair] = &GainKernel<S, D, 0, ConstantGain>;
      t.GainRampKernels[pair] = &GainKernel<S, D, 0, FrameGain>;
      t.ScaledGainRampKernels[pair] = &GainKernel<S, D, 0, ScaledFrameGain, true>;
    }
    t.GainKernels[add] = &GainKernel<S, D, 1, ConstantGain>;
    t.GainRampKernels[add] = &GainKernel<S, D, 1, FrameGain>;
    t.ScaledGainRampKernels[add] = &GainKernel<S, D, 1, ScaledFrameGain, true>;
  }

  if constexpr (IsFloat(Di)) {
    t.StereoPanLeftKernels[pair] = &StereoPanKernel<S, D, 0, Side::Left, FrameGain>;
    t.StereoPanLeftKernels[add] = &StereoPanKernel<S, D, 1, Side::Left, FrameGain>;
    t.StereoPanRightKernels[pair] = &StereoPanKernel<S, D, 0, Side::Right, FrameGain>;
    t.StereoPanRightKernels[add] = &StereoPanKernel<S, D, 1, Side::Right, FrameGain>;
    t.StereoPanLeftConstKernels[pair] = &StereoPanKernel<S, D, 0, Side::Left, ConstantGain>;
    t.StereoPanLeftConstKernels[add] = &StereoPanKernel<S, D, 1, Side::Left, ConstantGain>;
    t.StereoPanRightConstKernels[pair] = &StereoPanKernel<S, D, 0, Side::Right, ConstantGain>;
    t.StereoPanRightConstKernels[add] = &StereoPanKernel<S, D, 1, Side::Right, ConstantGain>;
    t.MonoPanLawLeftKernels[pair] = &MonoPanLawKernel<S, D, Side::Left, FrameGain>;
    t.MonoPanLawRightKernels[pair] = &MonoPanLawKernel<S, D, Side::Right, FrameGain>;
    t.MonoPanLawLeftConstKernels[pair] = &MonoPanLawKernel<S, D, Side::Left, ConstantGain>;
    t.MonoPanLawRightConstKernels[pair] = &MonoPanLawKernel<S, D, Side::Right, ConstantGain>;
  }

  if constexpr (S::kFormat == D::kFormat) {
    // In this table the upper half holds the strided form, not an adding one.
    t.FileConvertKernels[pair] = &FilePlanarKernel<S, D, &CopyRun<S::kBytes>>;
    t.FileConvertKernels[add] = &FileStridedKernel<S, D, &CopyRun<S::kBytes>>;
  } else {
    t.FileConvertKernels[pair] = &FilePlanarKernel<S, D, &ConvertRun<S, D>>;
    t.FileConvertKernels[add] = &FileStridedKernel<S, D, &ConvertRun<S, D>>;
  }

  // A scan reads a single format, so only the pairing of a format with itself installs it.
  if constexpr (Si == Di) t.OverviewScanKernels[Si] = &ScalarOverviewScan<S>;
}

// Pair number 13, for example, gives source 13 / 6 = 2 and destination 13 % 6 = 1.
template <std::size_t... Pairs>
void FillAll(SampleConverterTable& t, std::index_sequence<Pairs...>) {
  (FillPair<std::int32_t(Pairs / 6), std::int32_t(Pairs % 6)>(t), ...);
}

}  // namespace

void FillScalarKernels(SampleConverterTable& table) noexcept {
  // Drops whatever was installed before, so InstallVectorKernels has to run after this function.
  table = SampleConverterTable{};
  FillAll(table, std::make_index_sequence<36>{});
  table.GainRampFill = &FillGainRamp;
  table.LevelRampFill = &FillLevelRamp;
  table.PanRampFill = &FillPanRamp;
}

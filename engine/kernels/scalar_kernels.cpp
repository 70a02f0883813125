#include "engine/kernels/scalar_kernels.h"

#include <utility>

#include "engine/kernels/kernel_loops.h"

namespace {

using namespace kernel_loops;

// The formats of the mixing tables' sources and destinations.
constexpr bool IsMixSource(std::int32_t f) { return f != kInt8 && f != kInt24; }
constexpr bool IsPlainAddSource(std::int32_t f) { return f != kInt24; }
constexpr bool IsAddDestination(std::int32_t f) { return f != kInt8 && f != kInt24; }
constexpr bool IsFloat(std::int32_t f) { return f == kFloat32 || f == kFloat64; }

template <class S, class D>
SampleKernel PlainReplace() {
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
  constexpr std::int32_t add = 36 + pair;

  t.plain[pair] = PlainReplace<S, D>();
  if constexpr (IsPlainAddSource(Si) && IsAddDestination(Di)) t.plain[add] = &PlanarKernel<&AddRun<S, D>>;

  if constexpr (IsMixSource(Si) && IsAddDestination(Di)) {
    if constexpr (IsFloat(Di)) {
      t.gain[pair] = &GainKernel<S, D, 0, ConstantGain>;
      t.gainRamp[pair] = &GainKernel<S, D, 0, FrameGain>;
      t.scaledGainRamp[pair] = &GainKernel<S, D, 0, ScaledFrameGain, true>;
    }
    t.gain[add] = &GainKernel<S, D, 1, ConstantGain>;
    t.gainRamp[add] = &GainKernel<S, D, 1, FrameGain>;
    t.scaledGainRamp[add] = &GainKernel<S, D, 1, ScaledFrameGain, true>;
  }

  if constexpr (IsMixSource(Si) && IsFloat(Di)) {
    t.stereoPanLeft[pair] = &StereoPanKernel<S, D, 0, Side::Left, FrameGain>;
    t.stereoPanLeft[add] = &StereoPanKernel<S, D, 1, Side::Left, FrameGain>;
    t.stereoPanRight[pair] = &StereoPanKernel<S, D, 0, Side::Right, FrameGain>;
    t.stereoPanRight[add] = &StereoPanKernel<S, D, 1, Side::Right, FrameGain>;
    t.stereoPanLeftConst[pair] = &StereoPanKernel<S, D, 0, Side::Left, ConstantGain>;
    t.stereoPanLeftConst[add] = &StereoPanKernel<S, D, 1, Side::Left, ConstantGain>;
    t.stereoPanRightConst[pair] = &StereoPanKernel<S, D, 0, Side::Right, ConstantGain>;
    t.stereoPanRightConst[add] = &StereoPanKernel<S, D, 1, Side::Right, ConstantGain>;
    t.monoPanLawLeft[pair] = &MonoPanLawKernel<S, D, Side::Left, FrameGain>;
    t.monoPanLawRight[pair] = &MonoPanLawKernel<S, D, Side::Right, FrameGain>;
    t.monoPanLawLeftConst[pair] = &MonoPanLawKernel<S, D, Side::Left, ConstantGain>;
    t.monoPanLawRightConst[pair] = &MonoPanLawKernel<S, D, Side::Right, ConstantGain>;
  }

  if constexpr (S::kFormat == D::kFormat) {
    t.fileConvert[pair] = &FilePlanarKernel<S, D, &CopyRun<S::kBytes>>;
    t.fileConvert[add] = &FileStridedKernel<S, D, &CopyRun<S::kBytes>>;
  } else {
    t.fileConvert[pair] = &FilePlanarKernel<S, D, &ConvertRun<S, D>>;
    t.fileConvert[add] = &FileStridedKernel<S, D, &ConvertRun<S, D>>;
  }

  if constexpr (Si == Di) t.overviewScan[Si] = &ScalarOverviewScan<S>;
}

template <std::size_t... Pairs>
void FillAll(SampleConverterTable& t, std::index_sequence<Pairs...>) {
  (FillPair<std::int32_t(Pairs / 6), std::int32_t(Pairs % 6)>(t), ...);
}

}  // namespace

void FillScalarKernels(SampleConverterTable& table) noexcept {
  table = SampleConverterTable{};
  FillAll(table, std::make_index_sequence<36>{});
}

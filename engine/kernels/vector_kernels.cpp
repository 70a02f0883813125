#include "engine/kernels/vector_kernels.h"

#include <utility>

#include "engine/kernels/kernel_loops.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "engine/kernels/int16_lane_fold.h"

namespace {

using namespace kernel_loops;
using Bytes = std::uint8_t;

// ---------------------------------------------------------------- helpers

// NaN lanes become 0.
inline __m128 ZeroNan(__m128 v) { return _mm_and_ps(v, _mm_cmpord_ps(v, v)); }
inline __m128d ZeroNan(__m128d v) { return _mm_and_pd(v, _mm_cmpord_pd(v, v)); }

// Four floats scaled by 2^(bits-1) and clamped into the integer range
// (exact in float for 8, 16 and 24 bits), rounded ties to even.
template <int Bits>
inline __m128i FloatsToIntegers(__m128 x) {
  const __m128 scaled = _mm_mul_ps(ZeroNan(x), _mm_set1_ps(PowerOfTwo<float>(Bits - 1)));
  if constexpr (Bits == 32) {
    // Every float at or above 1.0 clips; cvtps gives 0x80000000 for them,
    // which the mask turns into 0x7FFFFFFF. Below -1 cvtps gives the minimum.
    const __m128i high = _mm_castps_si128(_mm_cmpge_ps(scaled, _mm_set1_ps(2147483648.0f)));
    return _mm_xor_si128(_mm_cvtps_epi32(scaled), high);
  } else {
    const float top = PowerOfTwo<float>(Bits - 1);
    const __m128 clamped = _mm_min_ps(_mm_max_ps(scaled, _mm_set1_ps(-top)), _mm_set1_ps(top - 1.0f));
    return _mm_cvtps_epi32(clamped);
  }
}

// Four doubles (two registers) into integers of `Bits` bits.
template <int Bits>
inline __m128i DoublesToIntegers(__m128d a, __m128d b) {
  const double top = PowerOfTwo<double>(Bits - 1);
  const __m128d scale = _mm_set1_pd(top), lo = _mm_set1_pd(-top), hi = _mm_set1_pd(top - 1.0);
  const __m128d ca = _mm_min_pd(_mm_max_pd(_mm_mul_pd(ZeroNan(a), scale), lo), hi);
  const __m128d cb = _mm_min_pd(_mm_max_pd(_mm_mul_pd(ZeroNan(b), scale), lo), hi);
  return _mm_unpacklo_epi64(_mm_cvtpd_epi32(ca), _mm_cvtpd_epi32(cb));
}

inline __m128 LoadFloats(const Bytes* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }
inline void StoreFloats(Bytes* p, __m128 v) { _mm_storeu_ps(reinterpret_cast<float*>(p), v); }
inline __m128d LoadDoubles(const Bytes* p) { return _mm_loadu_pd(reinterpret_cast<const double*>(p)); }
inline void StoreDoubles(Bytes* p, __m128d v) { _mm_storeu_pd(reinterpret_cast<double*>(p), v); }
inline __m128i LoadSixteenBytes(const Bytes* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadEightBytes(const Bytes* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadFourBytes(const Bytes* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}
inline void Store128(Bytes* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void Store64(Bytes* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void Store32(Bytes* p, __m128i v) {
  const std::int32_t x = _mm_cvtsi128_si32(v);
  std::memcpy(p, &x, 4);
}

// Four samples of an integer format, sign-extended into int32 lanes and
// moved to the top bits (so that one conversion serves every width).
template <class S>
inline __m128i LoadTopAligned(const Bytes* p) {
  if constexpr (S::kFormat == kInt8) {
    const __m128i b = LoadFourBytes(p);
    return _mm_unpacklo_epi16(_mm_setzero_si128(), _mm_unpacklo_epi8(_mm_setzero_si128(), b));
  } else if constexpr (S::kFormat == kInt16) {
    return _mm_unpacklo_epi16(_mm_setzero_si128(), LoadEightBytes(p));
  } else if constexpr (S::kFormat == kInt24) {
    // Reads 16 bytes (see kReach); sample k moves from byte 3k to 4k + 1.
    const __m128i v = LoadSixteenBytes(p);
    const __m128i low3 = _mm_set_epi32(0, 0, 0, -256);
    __m128i out = _mm_and_si128(_mm_slli_si128(v, 1), low3);
    out = _mm_or_si128(out, _mm_and_si128(_mm_slli_si128(v, 2), _mm_slli_si128(low3, 4)));
    out = _mm_or_si128(out, _mm_and_si128(_mm_slli_si128(v, 3), _mm_slli_si128(low3, 8)));
    return _mm_or_si128(out, _mm_and_si128(_mm_slli_si128(v, 4), _mm_slli_si128(low3, 12)));
  } else {
    return LoadSixteenBytes(p);
  }
}

// Four int32 lanes of top-aligned samples stored as format D (truncating
// to D's top bits).
template <class D>
inline void StoreTopAligned(Bytes* p, __m128i v) {
  if constexpr (D::kFormat == kInt8) {
    const __m128i w = _mm_packs_epi32(_mm_srai_epi32(v, 24), _mm_setzero_si128());
    Store32(p, _mm_packs_epi16(w, _mm_setzero_si128()));
  } else if constexpr (D::kFormat == kInt16) {
    Store64(p, _mm_packs_epi32(_mm_srai_epi32(v, 16), _mm_setzero_si128()));
  } else if constexpr (D::kFormat == kInt24) {
    // The top three bytes of lane k go to bytes 3k..3k+2: twelve bytes.
    const __m128i top3 = _mm_set_epi32(0, 0, 0, 0xFFFFFF);
    const __m128i w = _mm_srli_epi32(v, 8);
    __m128i out = _mm_and_si128(w, top3);
    out = _mm_or_si128(out, _mm_and_si128(_mm_srli_si128(w, 1), _mm_slli_si128(top3, 3)));
    out = _mm_or_si128(out, _mm_and_si128(_mm_srli_si128(w, 2), _mm_slli_si128(top3, 6)));
    out = _mm_or_si128(out, _mm_and_si128(_mm_srli_si128(w, 3), _mm_slli_si128(top3, 9)));
    Store64(p, out);
    Store32(p + 8, _mm_srli_si128(out, 8));
  } else {
    Store128(p, v);
  }
}

// Four int32 lanes holding values of D's own width stored as D.
template <class D>
inline void StoreIntegers(Bytes* p, __m128i v) {
  if constexpr (D::kFormat == kInt32) {
    Store128(p, v);
  } else {
    StoreTopAligned<D>(p, _mm_slli_epi32(v, 32 - D::kBits));
  }
}

// How many bytes of the source four frames' loads touch: int24 loads read
// 16 bytes for 12.
template <class S>
inline constexpr std::int32_t kReach = S::kFormat == kInt24 ? 16 : 4 * S::kBytes;

// Runs `step` over blocks of four frames and converts the rest with the
// scalar kernel, which gives the same bits.
template <class S, class D, class Step>
inline void RunByFour(const Bytes* s, Bytes* d, std::int32_t frames, Step step) {
  std::int32_t j = 0;
  for (; j + 4 <= frames && std::int64_t(j) * S::kBytes + kReach<S> <= std::int64_t(frames) * S::kBytes; j += 4) step(s + std::size_t(j) * S::kBytes, d + std::size_t(j) * D::kBytes);
  ConvertRun<S, D>(s + std::size_t(j) * S::kBytes, d + std::size_t(j) * D::kBytes, frames - j);
}

// -------------------------------------------------------------- conversions

template <class S, class D>
void VectorConvertRun(const Bytes* s, Bytes* d, std::int32_t frames) {
  if constexpr (S::kFormat == kInt16 && D::kFormat == kFloat32) {
    // The most common read of all, sixteen at a time without a conversion
    // instruction: the sample with its sign bit flipped (x + 32768) becomes
    // the low half of the float 0x4380xxxx, which is 256 + (x + 32768) / 2^15
    // exactly; taking 257 away leaves x / 2^15, the same bits as x × 2^-15.
    const __m128i flip = _mm_set1_epi16(std::int16_t(0x8000));
    const __m128i high = _mm_set1_epi16(0x4380);
    const __m128 offset = _mm_set1_ps(257.0f);
    const auto four = [&](Bytes* at, __m128i halves) { StoreFloats(at, _mm_sub_ps(_mm_castsi128_ps(halves), offset)); };
    std::int32_t j = 0;
    for (; j + 16 <= frames; j += 16) {
      const __m128i a = _mm_xor_si128(LoadSixteenBytes(s + 2 * std::size_t(j)), flip);
      const __m128i b = _mm_xor_si128(LoadSixteenBytes(s + 2 * std::size_t(j) + 16), flip);
      Bytes* out = d + 4 * std::size_t(j);
      four(out, _mm_unpacklo_epi16(a, high));
      four(out + 16, _mm_unpackhi_epi16(a, high));
      four(out + 32, _mm_unpacklo_epi16(b, high));
      four(out + 48, _mm_unpackhi_epi16(b, high));
    }
    s += 2 * std::size_t(j);
    d += 4 * std::size_t(j);
    frames -= j;
  }
  RunByFour<S, D>(s, d, frames, [](const Bytes* sp, Bytes* dp) {
    if constexpr (S::kFormat == kFloat32 && D::kFormat == kFloat64) {
      const __m128 x = LoadFloats(sp);
      StoreDoubles(dp, _mm_cvtps_pd(x));
      StoreDoubles(dp + 16, _mm_cvtps_pd(_mm_movehl_ps(x, x)));
    } else if constexpr (S::kFormat == kFloat64 && D::kFormat == kFloat32) {
      const __m128 lo = _mm_cvtpd_ps(LoadDoubles(sp));
      const __m128 hi = _mm_cvtpd_ps(LoadDoubles(sp + 16));
      StoreFloats(dp, _mm_movelh_ps(lo, hi));
    } else if constexpr (S::kFormat == kFloat32) {
      StoreIntegers<D>(dp, FloatsToIntegers<D::kBits>(LoadFloats(sp)));
    } else if constexpr (S::kFormat == kFloat64) {
      StoreIntegers<D>(dp, DoublesToIntegers<D::kBits>(LoadDoubles(sp), LoadDoubles(sp + 16)));
    } else if constexpr (D::kFormat == kFloat32) {
      // Top-aligned int32 × 2^-31 equals the sample × 2^-(bits-1), and for
      // widths up to 24 bits the int32 → float conversion is exact.
      const __m128 x = _mm_cvtepi32_ps(LoadTopAligned<S>(sp));
      StoreFloats(dp, _mm_mul_ps(x, _mm_set1_ps(PowerOfTwo<float>(-31))));
    } else if constexpr (D::kFormat == kFloat64) {
      const __m128i v = LoadTopAligned<S>(sp);
      const __m128d scale = _mm_set1_pd(PowerOfTwo<double>(-31));
      StoreDoubles(dp, _mm_mul_pd(_mm_cvtepi32_pd(v), scale));
      StoreDoubles(dp + 16, _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), scale));
    } else {
      StoreTopAligned<D>(dp, LoadTopAligned<S>(sp));
    }
  });
}

// ---------------------------------------------------------------- mixing

void AddFloat32Run(const Bytes* s, Bytes* d, std::int32_t frames) {
  std::int32_t j = 0;
  for (; j + 4 <= frames; j += 4) {
    StoreFloats(d + 4 * j, _mm_add_ps(LoadFloats(d + 4 * j), LoadFloats(s + 4 * j)));
  }
  AddRun<Float32, Float32>(s + 4 * j, d + 4 * j, frames - j);
}

template <std::int32_t Mode>
void GainFloat32Kernel(const KernelArgs& a) {
  if (a.frames <= 0) return;
  const __m128 g = _mm_set1_ps(a.gain);
  ForEachChannel(a, a.channels, [&](const Bytes* s, Bytes* d) {
    std::int32_t j = 0;
    for (; j + 4 <= a.frames; j += 4) {
      const __m128 p = _mm_mul_ps(LoadFloats(s + 4 * j), g);
      StoreFloats(d + 4 * j, Mode == 0 ? p : _mm_add_ps(LoadFloats(d + 4 * j), p));
    }
    for (; j < a.frames; ++j) {
      Bytes* dp = d + 4 * j;
      const float old = Mode == 0 ? 0.0f : Float32::Load(dp);
      Float32::Store(dp, GainSample<Float32, Float32, Mode>(old, Float32::Load(s + 4 * j), a.gain));
    }
  });
}

// --------------------------------------------------------------- overviews

template <class S>
OverviewRange VectorOverviewScan(const void* samples, std::int32_t frames) {
  const auto* p = static_cast<const Bytes*>(samples);
  constexpr std::int32_t kPerStep = 16 / S::kBytes;
  if (frames < kPerStep) return ScalarOverviewScan<S>(samples, frames);
  std::int32_t j = 0;
  OverviewRange range;
  if constexpr (S::kFormat == kInt8) {
    // Signed bytes compared as unsigned after flipping the sign bit.
    const __m128i flip = _mm_set1_epi8(char(0x80));
    __m128i lo = _mm_set1_epi8(char(0xFF)), hi = _mm_setzero_si128();
    for (; j + kPerStep <= frames; j += kPerStep) {
      const __m128i v = _mm_xor_si128(LoadSixteenBytes(p + j), flip);
      lo = _mm_min_epu8(lo, v);
      hi = _mm_max_epu8(hi, v);
    }
    alignas(16) std::uint8_t l[16], h[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(h), hi);
    std::int32_t a = 255, b = 0;
    for (int k = 0; k < 16; ++k) {
      a = l[k] < a ? l[k] : a;
      b = h[k] > b ? h[k] : b;
    }
    range = {std::int16_t((a - 128) * 256), std::int16_t((b - 128) * 256)};
  } else if constexpr (S::kFormat == kInt16) {
    // Two pairs of running lanes over four loads a step, so that the
    // comparisons of one load need not wait for those of the last.
    __m128i lo = _mm_set1_epi16(32767), hi = _mm_set1_epi16(-32768);
    __m128i lo2 = lo, hi2 = hi;
    for (; j + 4 * kPerStep <= frames; j += 4 * kPerStep) {
      const __m128i a = LoadSixteenBytes(p + 2 * j), b = LoadSixteenBytes(p + 2 * j + 16);
      const __m128i c = LoadSixteenBytes(p + 2 * j + 32), e = LoadSixteenBytes(p + 2 * j + 48);
      lo = _mm_min_epi16(lo, _mm_min_epi16(a, c));
      hi = _mm_max_epi16(hi, _mm_max_epi16(a, c));
      lo2 = _mm_min_epi16(lo2, _mm_min_epi16(b, e));
      hi2 = _mm_max_epi16(hi2, _mm_max_epi16(b, e));
    }
    for (; j + kPerStep <= frames; j += kPerStep) {
      const __m128i v = LoadSixteenBytes(p + 2 * j);
      lo = _mm_min_epi16(lo, v);
      hi = _mm_max_epi16(hi, v);
    }
    range = FoldInt16Lanes(_mm_min_epi16(lo, lo2), _mm_max_epi16(hi, hi2));
  } else if constexpr (S::kFormat == kInt32) {
    // The top 16 bits decide; an arithmetic shift makes them int16 lanes.
    __m128i lo = _mm_set1_epi16(32767), hi = _mm_set1_epi16(-32768);
    for (; j + 2 * kPerStep <= frames; j += 2 * kPerStep) {
      const __m128i a = _mm_srai_epi32(LoadSixteenBytes(p + 4 * j), 16);
      const __m128i b = _mm_srai_epi32(LoadSixteenBytes(p + 4 * j + 16), 16);
      const __m128i v = _mm_packs_epi32(a, b);
      lo = _mm_min_epi16(lo, v);
      hi = _mm_max_epi16(hi, v);
    }
    range = FoldInt16Lanes(lo, hi);
  } else if constexpr (S::kFormat == kFloat32) {
    __m128 lo = _mm_set1_ps(1.0f), hi = _mm_set1_ps(-1.0f);
    const __m128 one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
    for (; j + kPerStep <= frames; j += kPerStep) {
      const __m128 v = _mm_min_ps(_mm_max_ps(ZeroNan(LoadFloats(p + 4 * j)), minusOne), one);
      lo = _mm_min_ps(lo, v);
      hi = _mm_max_ps(hi, v);
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lo);
    _mm_store_ps(h, hi);
    // Every clamped value lies in -1..1, so the starting values 1 and -1
    // never win over a real sample.
    float a = l[0], b = h[0];
    for (int k = 1; k < 4; ++k) {
      a = l[k] < a ? l[k] : a;
      b = h[k] > b ? h[k] : b;
    }
    range = {std::int16_t(OverviewValue<Float32>(a)), std::int16_t(OverviewValue<Float32>(b))};
  } else {
    static_assert(S::kFormat == kFloat64);
    __m128d lo = _mm_set1_pd(1.0), hi = _mm_set1_pd(-1.0);
    const __m128d one = _mm_set1_pd(1.0), minusOne = _mm_set1_pd(-1.0);
    for (; j + kPerStep <= frames; j += kPerStep) {
      const __m128d v = _mm_min_pd(_mm_max_pd(ZeroNan(LoadDoubles(p + 8 * j)), minusOne), one);
      lo = _mm_min_pd(lo, v);
      hi = _mm_max_pd(hi, v);
    }
    alignas(16) double l[2], h[2];
    _mm_store_pd(l, lo);
    _mm_store_pd(h, hi);
    const double a = l[1] < l[0] ? l[1] : l[0];
    const double b = h[1] > h[0] ? h[1] : h[0];
    range = {std::int16_t(OverviewValue<Float64>(a)), std::int16_t(OverviewValue<Float64>(b))};
  }
  if (j < frames) {
    const OverviewRange tail = ScalarOverviewScan<S>(p + std::size_t(j) * S::kBytes, frames - j);
    range.minimum = tail.minimum < range.minimum ? tail.minimum : range.minimum;
    range.maximum = tail.maximum > range.maximum ? tail.maximum : range.maximum;
  }
  return range;
}

template <std::int32_t Si, std::int32_t Di>
void InstallConversion(SampleConverterTable& t) {
  using S = Of<Si>;
  using D = Of<Di>;
  if constexpr (Si != Di) {
    constexpr ChannelRun run = &VectorConvertRun<S, D>;
    t.PlainKernels[FormatPairIndex(Si, Di)] = &PlanarKernel<run>;
    t.FileConvertKernels[FormatPairIndex(Si, Di)] = &FilePlanarKernel<S, D, run>;
    t.FileConvertKernels[36 + FormatPairIndex(Si, Di)] = &FileStridedKernel<S, D, run>;
  }
}

template <std::size_t... Pairs>
void InstallConversions(SampleConverterTable& t, std::index_sequence<Pairs...>) {
  (InstallConversion<std::int32_t(Pairs / 6), std::int32_t(Pairs % 6)>(t), ...);
}

}  // namespace

bool InstallVectorKernels(SampleConverterTable& t) noexcept {
  InstallConversions(t, std::make_index_sequence<36>{});
  t.PlainKernels[KernelIndex(kKernelModeAdd, kFloat32, kFloat32)] = &PlanarKernel<&AddFloat32Run>;
  t.GainKernels[KernelIndex(kKernelModeReplace, kFloat32, kFloat32)] = &GainFloat32Kernel<0>;
  t.GainKernels[KernelIndex(kKernelModeAdd, kFloat32, kFloat32)] = &GainFloat32Kernel<1>;
  t.OverviewScanKernels[kInt8] = &VectorOverviewScan<Int8>;
  t.OverviewScanKernels[kInt16] = &VectorOverviewScan<Int16>;
  t.OverviewScanKernels[kInt32] = &VectorOverviewScan<Int32>;
  t.OverviewScanKernels[kFloat32] = &VectorOverviewScan<Float32>;
  t.OverviewScanKernels[kFloat64] = &VectorOverviewScan<Float64>;
  return true;
}

#else

bool InstallVectorKernels(SampleConverterTable&) noexcept { return false; }

#endif

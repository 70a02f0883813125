/*
 * Finds each channel's peak in a block and passes it to the level meter; the RMS kernels also feed
 * it every squared sample. MeterPeakKernels looks up the kernel for a mode and format. Only the
 * float32 peak entry changes at run time: SelectFloatPeakKernel sets it from the block size and
 * the processor, for all meters at once. The vector peaks hand frame counts that do not fit their
 * width to a narrower version, so they accept a block of another size than the one selected for.
 */
#include "engine/meters/meter_kernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/kernels/avx2_kernels.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/meters/level_meter.h"
#include "engine/streams/audio_block.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#include <immintrin.h>
#define TARVIK_METER_SSE 1
#endif

namespace {

template <class T>
T LoadSample(const std::uint8_t* p) noexcept {
  // Copying the bytes works at any address, without requiring the buffer to be aligned for the
  // sample type.
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The block peak of one channel, as a float of full scale 1.0.
template <class T>
float ChannelPeak(const std::uint8_t* samples, std::int32_t frames) noexcept {
  if constexpr (std::is_floating_point_v<T>) {
    T peak = 0;
    // The order of the arguments matters: std::max keeps the first unless it is smaller, so a NaN
    // sample is passed over.
    for (std::int32_t j = 0; j < frames; ++j) peak = std::max(peak, std::fabs(LoadSample<T>(samples + j * sizeof(T))));
    return static_cast<float>(peak);
  } else {
    // Both extremes are kept in 64 bits because the most negative sample has no positive
    // counterpart in its own type: -(-32768) does not fit in 16 bits.
    std::int64_t largest = 0;
    std::int64_t smallest = 0;
    for (std::int32_t j = 0; j < frames; ++j) {
      const std::int64_t x = LoadSample<T>(samples + j * sizeof(T));
      largest = std::max(largest, x);
      smallest = std::min(smallest, x);
    }
    // For int16 the divisor is 32768, so -32768 gives exactly 1.0 and 32767 slightly less. Integer
    // peaks therefore never exceed 1.0, the level above which UpdatePeak starts the clip
    // countdown.
    const double scale = 1.0 / static_cast<double>(std::int64_t{1} << (8 * sizeof(T) - 1));
    return static_cast<float>(static_cast<double>(std::max(largest, -smallest)) * scale);
  }
}

#ifdef TARVIK_METER_SSE
// Four running maxima of sixteen frames a step (one would wait on itself
// every four frames). The sample is the first operand of each maximum, so
// that a NaN sample leaves the peak as it was, as in the scalar loop.
float ChannelPeakVector(const std::uint8_t* samples, std::int32_t frames) noexcept {
  // With a multiple of four, the loops below end exactly at the last frame and never read past it.
  if (frames % 4 != 0) return ChannelPeak<float>(samples, frames);
  // Masking off the sign bit gives the absolute value of a float.
  const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const auto* x = reinterpret_cast<const float*>(samples);
  const auto magnitude = [&](std::int32_t j) { return _mm_and_ps(_mm_loadu_ps(x + j), signMask); };
  __m128 a = _mm_setzero_ps(), b = a, c = a, d = a;
  std::int32_t j = 0;
  for (; j + 16 <= frames; j += 16) {
    a = _mm_max_ps(magnitude(j), a);
    b = _mm_max_ps(magnitude(j + 4), b);
    c = _mm_max_ps(magnitude(j + 8), c);
    d = _mm_max_ps(magnitude(j + 12), d);
  }
  // Takes the groups of four that remain: 24 frames make one step of sixteen and two of four.
  for (; j < frames; j += 4) a = _mm_max_ps(magnitude(j), a);
  const __m128 peak = _mm_max_ps(_mm_max_ps(a, b), _mm_max_ps(c, d));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peak);
  return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARVIK_METER_AVX2 1
// The same four running maxima, eight lanes wide; the values stay in
// registers (GCC on Windows does not align the stack for them).
__attribute__((target("avx2"))) float ChannelPeakAvx2(const std::uint8_t* samples, std::int32_t frames) noexcept {
  // Twelve frames, for example, go to the four-lane version, which hands odd counts on to the
  // scalar loop.
  if (frames % 8 != 0) return ChannelPeakVector(samples, frames);
  const __m256 signMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const auto* x = reinterpret_cast<const float*>(samples);
  __m256 a = _mm256_setzero_ps(), b = a, c = a, d = a;
  std::int32_t j = 0;
  for (; j + 32 <= frames; j += 32) {
    a = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + j), signMask), a);
    b = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + j + 8), signMask), b);
    c = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + j + 16), signMask), c);
    d = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + j + 24), signMask), d);
  }
  for (; j < frames; j += 8) a = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + j), signMask), a);
  const __m256 wide = _mm256_max_ps(_mm256_max_ps(a, b), _mm256_max_ps(c, d));
  // Folds the upper four lanes onto the lower four, so the rest works as in the four-lane version.
  const __m128 peak = _mm_max_ps(_mm256_castps256_ps128(wide), _mm256_extractf128_ps(wide, 1));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peak);
  return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}
#endif

using PeakFunction = float (*)(const std::uint8_t*, std::int32_t);

template <PeakFunction Peak>
void PeakKernel(LevelMeter& meter, AudioBlock& block) {
  // The peak function is a template argument, so each instance is a plain function that fits the
  // MeterKernel pointer.
  meter.TakeBlockPeaks(block, [&](std::int32_t c) { return Peak(block.Channel(c), block.frames); });
}

template <class T>
void PeakAndRmsKernel(LevelMeter& meter, AudioBlock& block) {
  const std::int32_t channels = std::min(meter.ChannelCount(), block.channels);
  bool allZero = true;
  bool busy = false;
  for (std::int32_t c = 0; c < channels; ++c) {
    const std::uint8_t* samples = block.Channel(c);
    // Each channel starts from the same fill and slot with its own running sum. EndRms must follow
    // its last sample, and the shared position moves only in FinishBlock, after all channels.
    LevelMeter::RmsCursor cursor = meter.BeginRms(c);
    T peak = 0;
    for (std::int32_t j = 0; j < block.frames; ++j) {
      const T x = LoadSample<T>(samples + j * sizeof(T));
      peak = std::max(peak, std::fabs(x));
      // The square is formed in the sample's own type and only then narrowed to float.
      meter.AddSquare(c, cursor, static_cast<float>(x * x));
    }
    meter.EndRms(c, cursor);
    allZero = allZero && peak == 0;
    meter.UpdatePeak(c, static_cast<float>(peak), busy);
  }
  meter.FinishBlock(block, channels, allZero, busy);
}

constexpr MeterKernel kScalarFloatPeak = &PeakKernel<&ChannelPeak<float>>;
#ifdef TARVIK_METER_SSE
constexpr MeterKernel kVectorFloatPeak = &PeakKernel<&ChannelPeakVector>;
#else
constexpr MeterKernel kVectorFloatPeak = kScalarFloatPeak;
#endif
#ifdef TARVIK_METER_AVX2
constexpr MeterKernel kAvx2FloatPeak = &PeakKernel<&ChannelPeakAvx2>;
#else
constexpr MeterKernel kAvx2FloatPeak = kVectorFloatPeak;
#endif

std::atomic<MeterKernel>& FloatPeakEntry() noexcept {
  // Starts with the scalar kernel, which needs no processor check, so the entry is usable before a
  // first selection.
  static std::atomic<MeterKernel> entry{kScalarFloatPeak};
  return entry;
}

MeterKernel FixedEntry(std::int32_t index) noexcept {
  // The float32 peak is absent because its entry is variable. The 6 added for the RMS mode has to
  // match kSampleFormatCount, by which MeterPeakKernels multiplies the mode.
  switch (index) {
    case kFloat64: return &PeakKernel<&ChannelPeak<double>>;
    case kInt16: return &PeakKernel<&ChannelPeak<std::int16_t>>;
    case kInt32: return &PeakKernel<&ChannelPeak<std::int32_t>>;
    case 6 + kFloat32: return &PeakAndRmsKernel<float>;
    case 6 + kFloat64: return &PeakAndRmsKernel<double>;
    default: return nullptr;
  }
}

}  // namespace

MeterKernel MeterPeakKernels(std::int32_t mode, std::int32_t format) noexcept {
  // The range check comes first because a format beyond the count would otherwise land on an entry
  // of the other mode.
  if (mode < 0 || mode > 1 || format < 0 || format >= kSampleFormatCount) return nullptr;
  const std::int32_t index = mode * kSampleFormatCount + format;
  if (index == kFloat32) return FloatPeakEntry().load(std::memory_order_acquire);
  return FixedEntry(index);
}

void SelectFloatPeakKernel(std::int32_t blockSize) noexcept {
  // Where the processor has both kernel sets, 512 frames select AVX2, 516 the four-lane kernel and
  // 441 the scalar one. The processor check also keeps AVX2 code from running where it is not
  // supported.
  const bool vector = blockSize % 4 == 0 && ProcessorHasVectorKernels();
  const bool avx2 = vector && blockSize % 8 == 0 && ProcessorHasAvx2Kernels();
  FloatPeakEntry().store(avx2 ? kAvx2FloatPeak : vector ? kVectorFloatPeak : kScalarFloatPeak,
                         std::memory_order_release);
}

bool FloatPeakKernelIsVector() noexcept {
  const MeterKernel entry = FloatPeakEntry().load(std::memory_order_acquire);
  // In builds without vector code the three constants are the same function, so the last
  // comparison is needed to report false there.
  return (entry == kVectorFloatPeak || entry == kAvx2FloatPeak) && entry != kScalarFloatPeak;
}

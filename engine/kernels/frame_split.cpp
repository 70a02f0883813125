/*
 * Separates interleaved frames into one buffer per channel, moving samples bit for bit without
 * converting them. SplitFrames checks the shape and picks the sample width, and SplitWidth then
 * runs a vector pass over the leading whole blocks when every channel has a destination. The count
 * of frames that pass finished is where SplitScalar takes over, so together they cover each frame
 * once. A null destination means that channel is not wanted, and it sends the whole split down the
 * scalar path.
 */
#include "engine/kernels/frame_split.h"

#include <cstring>

#include "engine/kernels/avx2_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Bytes = std::uint8_t;

// Any width and channel count, one frame at a time; from frame `from` on.
template <std::int32_t Width>
void SplitScalar(const Bytes* source, std::int32_t channels, std::int32_t from, std::int32_t frames,
                 Bytes* const* destinations) noexcept {
  for (std::int32_t c = 0; c < channels; ++c) {
    Bytes* d = destinations[c];
    if (d == nullptr) continue;
    const Bytes* s = source + std::size_t(c) * Width;
    const std::size_t step = std::size_t(channels) * Width;
    // With two channels of 3-byte samples the step is 6, so frame 2 of channel 1 is read at byte 3
    // + 12 = 15 and written at byte 6. The memcpy also allows any alignment.
    for (std::int32_t j = from; j < frames; ++j) std::memcpy(d + std::size_t(j) * Width, s + std::size_t(j) * step, Width);
  }
}

#if defined(__SSE2__)

inline __m128i Load(const Bytes* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(Bytes* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Transposes four rows of four 32-bit lanes in place.
inline void Transpose4x32(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
  // All four rows are read into a0 to a3 before any is overwritten; afterwards row n holds lane n
  // of the old rows, in row order.
  const __m128i a0 = _mm_unpacklo_epi32(r0, r1), a1 = _mm_unpackhi_epi32(r0, r1);
  const __m128i a2 = _mm_unpacklo_epi32(r2, r3), a3 = _mm_unpackhi_epi32(r2, r3);
  r0 = _mm_unpacklo_epi64(a0, a2);
  r1 = _mm_unpackhi_epi64(a0, a2);
  r2 = _mm_unpacklo_epi64(a1, a3);
  r3 = _mm_unpackhi_epi64(a1, a3);
}

// The frames it can split with vector moves for all channels at once,
// from the start; returns how many it did (the rest go one by one).
template <std::int32_t Width, std::int32_t Channels>
std::int32_t SplitVector(const Bytes* s, std::int32_t frames, Bytes* const* d) noexcept {
  // Counts the frames done and advances only by whole blocks; a shape with no branch below leaves
  // it at 0.
  std::int32_t j = 0;
  if constexpr (Width == 2 && Channels == 2) {
    for (; j + 8 <= frames; j += 8) {
      const __m128i a = Load(s + 4 * j), b = Load(s + 4 * j + 16);
      // The left sample is the low half of each 32-bit lane. Shifting it up and arithmetically
      // back sign-extends it, so the saturating pack never alters a value; zero-extended, 0x8000
      // would become 32768 and be clamped to 32767.
      const __m128i left = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
      const __m128i right = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
      Store(d[0] + 2 * j, left);
      Store(d[1] + 2 * j, right);
    }
  } else if constexpr (Width == 2 && Channels == 4) {
    for (; j + 8 <= frames; j += 8) {
      const Bytes* p = s + 8 * j;
      const __m128i r0 = Load(p), r1 = Load(p + 16), r2 = Load(p + 32), r3 = Load(p + 48);
      // Frames 0-3 and 4-7 as channel pairs, then the channels.
      const __m128i lo0 = _mm_unpacklo_epi16(r0, r1), hi0 = _mm_unpackhi_epi16(r0, r1);
      const __m128i lo1 = _mm_unpacklo_epi16(r2, r3), hi1 = _mm_unpackhi_epi16(r2, r3);
      // lo0 holds frames 0 and 2 and hi0 frames 1 and 3, so this second interleave puts them in
      // order: t0 has channel 0 of frames 0-3, then channel 1, and t1 has channels 2 and 3.
      const __m128i t0 = _mm_unpacklo_epi16(lo0, hi0), t1 = _mm_unpackhi_epi16(lo0, hi0);
      const __m128i u0 = _mm_unpacklo_epi16(lo1, hi1), u1 = _mm_unpackhi_epi16(lo1, hi1);
      Store(d[0] + 2 * j, _mm_unpacklo_epi64(t0, u0));
      Store(d[1] + 2 * j, _mm_unpackhi_epi64(t0, u0));
      Store(d[2] + 2 * j, _mm_unpacklo_epi64(t1, u1));
      Store(d[3] + 2 * j, _mm_unpackhi_epi64(t1, u1));
    }
  } else if constexpr (Width == 2 && Channels == 8) {
    for (; j + 8 <= frames; j += 8) {
      const Bytes* p = s + 16 * j;
      __m128i r[8];
      for (int f = 0; f < 8; ++f) r[f] = Load(p + 16 * f);
      // Frame pairs per channel, then frame quads, then eight frames.
      __m128i a[8], b[8];
      for (int f = 0; f < 4; ++f) {
        a[2 * f] = _mm_unpacklo_epi16(r[2 * f], r[2 * f + 1]);      // channels 0-3
        a[2 * f + 1] = _mm_unpackhi_epi16(r[2 * f], r[2 * f + 1]);  // channels 4-7
      }
      for (int g = 0; g < 2; ++g) {
        for (int h = 0; h < 2; ++h) {
          const __m128i x = a[4 * g + h], y = a[4 * g + h + 2];
          // g picks frames 0-3 or 4-7 and h picks channels 0-3 or 4-7. Each result holds two
          // channels of four frames: b[1] has channels 2 and 3 of frames 0-3, and b[5] the same
          // channels of frames 4-7, which is why the stores pair b[k] with b[k + 4].
          b[4 * g + 2 * h] = _mm_unpacklo_epi32(x, y);
          b[4 * g + 2 * h + 1] = _mm_unpackhi_epi32(x, y);
        }
      }
      for (int k = 0; k < 4; ++k) {
        Store(d[2 * k] + 2 * j, _mm_unpacklo_epi64(b[k], b[k + 4]));
        Store(d[2 * k + 1] + 2 * j, _mm_unpackhi_epi64(b[k], b[k + 4]));
      }
    }
  } else if constexpr (Width == 4 && (Channels == 2 || Channels == 4 || Channels == 8)) {
    for (; j + 4 <= frames; j += 4) {
      const Bytes* p = s + std::size_t(4 * Channels) * std::size_t(j);
      if constexpr (Channels == 2) {
        // The casts and shuffles only move bits, so 32-bit integers pass through as unchanged as
        // floats do.
        const __m128 a = _mm_castsi128_ps(Load(p)), b = _mm_castsi128_ps(Load(p + 16));
        Store(d[0] + 4 * j, _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))));
        Store(d[1] + 4 * j, _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
      } else {
        // Each turn transposes a block of four channels by four frames. With eight channels a
        // frame is 32 bytes, and h = 1 starts 16 bytes into each, at channel 4.
        for (std::int32_t h = 0; h < Channels / 4; ++h) {
          const std::size_t row = std::size_t(4 * Channels);
          __m128i r0 = Load(p + 16 * h), r1 = Load(p + row + 16 * h), r2 = Load(p + 2 * row + 16 * h),
                  r3 = Load(p + 3 * row + 16 * h);
          Transpose4x32(r0, r1, r2, r3);
          Store(d[4 * h + 0] + 4 * j, r0);
          Store(d[4 * h + 1] + 4 * j, r1);
          Store(d[4 * h + 2] + 4 * j, r2);
          Store(d[4 * h + 3] + 4 * j, r3);
        }
      }
    }
  } else if constexpr (Width == 8 && Channels == 2) {
    for (; j + 2 <= frames; j += 2) {
      const __m128i a = Load(s + 16 * j), b = Load(s + 16 * j + 16);
      Store(d[0] + 8 * j, _mm_unpacklo_epi64(a, b));
      Store(d[1] + 8 * j, _mm_unpackhi_epi64(a, b));
    }
  }
  return j;
}

#else

template <std::int32_t Width, std::int32_t Channels>
std::int32_t SplitVector(const Bytes*, std::int32_t, Bytes* const*) noexcept {
  // Without SSE2 no frame is done here, which leaves the split to the scalar loop.
  return 0;
}

#endif

template <std::int32_t Width>
void SplitWidth(const Bytes* source, std::int32_t channels, std::int32_t frames, Bytes* const* destinations) noexcept {
  bool all = true;
  // The vector forms store to every channel without testing for null, so one missing destination
  // rules them out.
  for (std::int32_t c = 0; c < channels; ++c) all = all && destinations[c] != nullptr;
  std::int32_t done = 0;
  if (all) {
    // The processor is asked once, on the first split of this sample width that gets here, and the
    // answer is kept.
    static const bool avx2 = ProcessorHasAvx2Kernels();
    if (avx2) done = SplitFramesAvx2(source, channels, Width, frames, destinations);
    // SplitVector starts again from frame 0, so it runs only when the AVX2 form did nothing,
    // either for want of a matching shape or of a full block. For eight 16-bit channels, 40 frames
    // go as 32 by AVX2 and 8 one by one, while 12 frames go as 8 by SSE2 and 4 one by one.
    if (done == 0) {
      switch (channels) {
        case 2: done = SplitVector<Width, 2>(source, frames, destinations); break;
        case 4: done = SplitVector<Width, 4>(source, frames, destinations); break;
        case 8: done = SplitVector<Width, 8>(source, frames, destinations); break;
        default: break;
      }
    }
  }
  // Finishes the frames short of a block, or does all of them when done is still 0; when done
  // equals frames it copies nothing.
  SplitScalar<Width>(source, channels, done, frames, destinations);
}

}  // namespace

void SplitFrames(const std::uint8_t* source, std::int32_t channels, std::int32_t bytesPerSample,
                 std::int32_t frames, std::uint8_t* const* destinations) noexcept {
  // The destinations array must have an entry, null or not, for each of the channels, as
  // SplitWidth reads them all.
  if (channels < 1 || channels > kMaxSplitChannels || frames <= 0) return;
  switch (bytesPerSample) {
    case 1: SplitWidth<1>(source, channels, frames, destinations); break;
    case 2: SplitWidth<2>(source, channels, frames, destinations); break;
    case 3: SplitWidth<3>(source, channels, frames, destinations); break;
    case 4: SplitWidth<4>(source, channels, frames, destinations); break;
    case 8: SplitWidth<8>(source, channels, frames, destinations); break;
    // Any other sample width leaves the destinations untouched, and the caller is not told.
    default: break;
  }
}

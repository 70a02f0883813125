// The gain, gain-ramp and pan kernels of every table against a plain
// reference written here sample by sample: random data of every source
// format, odd frame counts, unaligned starts and padded channel strides, so
// that the vectorised loops, their remainders and their overlap checks all
// run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"

namespace {

enum class GainSource { Constant, Frame, ScaledFrame };
enum class PanShape { None, StereoLeft, StereoRight, LawLeft, LawRight };


// A source sample as the kernels read it: the value in double, exact for
// every format.
double ReadSource(const std::uint8_t* p, std::int32_t format) {
  switch (format) {
    case kFloat32: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case kFloat64: {
      double d;
      std::memcpy(&d, p, 8);
      return d;
    }
    case kInt8: return double(std::int8_t(p[0]));
    case kInt16: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case kInt24: return double(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) >> 8);
    default: {
      std::int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// The source sample in the float type F of the destination, scaled to full
// scale 1.0 for integers.
template <class F>
F SourceIn(const std::uint8_t* p, std::int32_t format) {
  const double raw = ReadSource(p, format);
  if (format == kFloat32) return F(float(raw));
  if (format == kFloat64) return F(raw);
  return std::ldexp(F(raw), 1 - ContainerBits(format));
}

// One destination sample of a float destination.
template <class F>
F FloatReference(const std::uint8_t* s, std::int32_t from, F old, int mode, float gain, float pan, PanShape shape,
                 float law) {
  const F x = SourceIn<F>(s, from);
  F value;
  if (shape == PanShape::None) {
    // A float32 source is multiplied in float, then widened.
    value = from == kFloat32 ? F(float(ReadSource(s, from)) * gain) : x * F(gain);
  } else if (shape == PanShape::StereoLeft || shape == PanShape::StereoRight) {
    const float w = shape == PanShape::StereoLeft ? 2.0f * (1.0f - pan) : 2.0f * pan;
    const F v = F(gain);
    value = w >= 1.0f ? v * x : F(w) * v * x;
  } else {
    const F h = shape == PanShape::LawLeft ? F(1) - F(pan) : F(pan);
    const F l = F(law);
    return old + (F(1) - l + l * h) * h * F(gain) * x;
  }
  return mode == 0 ? value : old + value;
}

// One destination sample of an integer destination (adding only): the sum
// truncated toward zero and held in range.
std::int64_t IntegerReference(const std::uint8_t* s, std::int32_t from, std::int64_t old, std::int32_t to, float gain) {
  const int bits = ContainerBits(to);
  const double top = std::ldexp(1.0, bits - 1);
  double scaled;
  if (IsFloatFormat(from)) {
    scaled = ReadSource(s, from) * top;
  } else {
    const int shift = bits - ContainerBits(from);
    const double raw = ReadSource(s, from);
    scaled = shift >= 0 ? std::ldexp(raw, shift) : std::floor(std::ldexp(raw, shift));
  }
  const double sum = double(old) + scaled * double(gain);
  if (sum >= top - 1) return std::int64_t(top) - 1;
  if (sum <= -top) return -std::int64_t(top);
  if (std::isnan(sum)) return old;
  return std::int64_t(sum);
}

void FillSamples(std::vector<std::uint8_t>& bytes, std::int32_t format, std::mt19937& random) {
  for (auto& b : bytes) b = std::uint8_t(random());
  if (!IsFloatFormat(format)) return;
  std::uniform_real_distribution<double> wide(-1.6, 1.6);
  const std::size_t size = BytesPerSample(format);
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    double v = wide(random);
    if (random() % 29 == 0) v = std::numeric_limits<double>::quiet_NaN();
    if (random() % 31 == 0) v = -0.0;
    if (format == kFloat32) {
      const float f = float(v);
      std::memcpy(&bytes[at], &f, 4);
    } else {
      std::memcpy(&bytes[at], &v, 8);
    }
  }
}

bool SameSample(const std::uint8_t* got, const std::uint8_t* want, std::int32_t format) {
  if (IsFloatFormat(format)) {
    const double a = ReadSource(got, format), b = ReadSource(want, format);
    if (std::isnan(a) && std::isnan(b)) return true;  // NaN stays NaN; payload bits are the processor's
  }
  return std::memcmp(got, want, BytesPerSample(format)) == 0;
}

void StoreReference(std::uint8_t* d, const std::uint8_t* s, std::int32_t from, std::int32_t to, int mode, float gain,
                    float pan, PanShape shape, float law) {
  if (to == kFloat32) {
    float old;
    std::memcpy(&old, d, 4);
    const float v = FloatReference<float>(s, from, old, mode, gain, pan, shape, law);
    std::memcpy(d, &v, 4);
  } else if (to == kFloat64) {
    double old;
    std::memcpy(&old, d, 8);
    const double v = FloatReference<double>(s, from, old, mode, gain, pan, shape, law);
    std::memcpy(d, &v, 8);
  } else {
    const auto old = std::int64_t(ReadSource(d, to));
    const std::int64_t v = IntegerReference(s, from, old, to, gain);
    for (int k = 0; k < BytesPerSample(to); ++k) d[k] = std::uint8_t(std::uint64_t(v) >> (8 * k));
  }
}

void CheckAgainstReference(const char* table, int index, SampleKernel kernel, GainSource volume, PanShape shape,
                           std::mt19937& random) {
  const int mode = index / 36;
  const std::int32_t from = (index % 36) / 6, to = index % 6;
  const bool oneChannel = volume == GainSource::ScaledFrame || shape != PanShape::None;
  const std::size_t sb = BytesPerSample(from), db = BytesPerSample(to);
  for (std::int32_t frames : {1, 3, 7, 8, 15, 17, 33, 255, 512, 513}) {
    const std::int32_t channels = oneChannel ? 1 : 2;
    const std::size_t sourceOffset = 1 + random() % 7, destinationOffset = 1 + random() % 7;  // never aligned
    const auto sourceStride = std::uint32_t((frames + 3) * sb), destinationStride = std::uint32_t((frames + 5) * db);
    std::vector<std::uint8_t> source(sourceOffset + sourceStride * channels);
    std::vector<std::uint8_t> destination(destinationOffset + destinationStride * channels);
    FillSamples(source, from, random);
    FillSamples(destination, to, random);
    std::vector<float> gains(frames), pans(frames);
    for (auto& g : gains) g = float(random() % 3000) / 1000.0f - 0.5f;
    for (auto& p : pans) p = float(random() % 1001) / 1000.0f;

    KernelArgs a;
    a.frames = frames;
    a.channels = channels;
    a.source = source.data() + sourceOffset;
    a.sourceFormat = from;
    a.destinationFormat = to;
    a.sourceStride = sourceStride;
    a.destinationStride = destinationStride;
    a.gain = float(random() % 2000) / 1000.0f;
    a.gains = gains.data();
    a.pans = pans.data();
    a.panLaw = float(random() % 1000) / 1000.0f - 0.5f;

    std::vector<std::uint8_t> want = destination, got = destination;
    for (std::int32_t c = 0; c < channels; ++c) {
      for (std::int32_t j = 0; j < frames; ++j) {
        const float g = volume == GainSource::Constant ? a.gain
                        : volume == GainSource::Frame  ? gains[j]
                                                       : gains[j] * a.gain;
        StoreReference(want.data() + destinationOffset + c * destinationStride + j * db,
                       source.data() + sourceOffset + c * sourceStride + j * sb, from, to, mode, g, pans[j], shape,
                       a.panLaw);
      }
    }
    a.destination = got.data() + destinationOffset;
    kernel(a);
    for (std::size_t at = 0; at < got.size(); ++at) {
      const bool inside = at >= destinationOffset && (at - destinationOffset) % destinationStride < frames * db &&
                          (at - destinationOffset) / destinationStride < std::size_t(channels);
      if (!inside) {
        ASSERT_EQ(got[at], destination[at]) << table << "[" << index << "] wrote outside, frames " << frames;
        continue;
      }
      if ((at - destinationOffset) % db != 0) continue;
      ASSERT_TRUE(SameSample(&got[at], &want[at], to))
          << table << "[" << index << "] frames " << frames << " byte " << at;
    }
  }
}

TEST(GainKernelReference, EveryEntryOfEveryTableMatchesThePlainReference) {
  const struct {
    const char* name;
    const SampleKernel* (*entries)(const SampleConverterTable&);
    int size;
    GainSource volume;
    PanShape pan;
  } kinds[] = {
      {"GainKernels", [](const SampleConverterTable& t) { return +t.GainKernels; }, 72, GainSource::Constant, PanShape::None},
      {"GainRampKernels", [](const SampleConverterTable& t) { return +t.GainRampKernels; }, 72, GainSource::Frame,
       PanShape::None},
      {"ScaledGainRampKernels", [](const SampleConverterTable& t) { return +t.ScaledGainRampKernels; }, 72,
       GainSource::ScaledFrame, PanShape::None},
      {"StereoPanLeftKernels", [](const SampleConverterTable& t) { return +t.StereoPanLeftKernels; }, 72,
       GainSource::Frame, PanShape::StereoLeft},
      {"StereoPanRightConstKernels", [](const SampleConverterTable& t) { return +t.StereoPanRightConstKernels; }, 72,
       GainSource::Constant, PanShape::StereoRight},
      {"MonoPanLawLeftKernels", [](const SampleConverterTable& t) { return +t.MonoPanLawLeftKernels; }, 36,
       GainSource::Frame, PanShape::LawLeft},
      {"MonoPanLawRightConstKernels", [](const SampleConverterTable& t) { return +t.MonoPanLawRightConstKernels; }, 36,
       GainSource::Constant, PanShape::LawRight},
  };
  std::mt19937 random(20261216);
  for (const SampleConverterTable* table : {&ScalarSampleKernels(), &VectorSampleKernels(), &Avx2SampleKernels()}) {
    int checked = 0;
    for (const auto& kind : kinds) {
      const SampleKernel* entries = kind.entries(*table);
      for (int i = 0; i < kind.size; ++i) {
        if (entries[i] == nullptr) continue;
        // The pan-law tables always add; their 36 entries are source × 6 + destination.
        const int index = kind.size == 36 ? 36 + i : i;
        CheckAgainstReference(kind.name, index, entries[i], kind.volume, kind.pan, random);
        ++checked;
      }
    }
    EXPECT_GT(checked, 150);
  }
}

}  // namespace

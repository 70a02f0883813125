// Conversions between all 36 format pairs against a reference written from
// the conversion rules (std::nearbyint for ties to even, ldexp for the
// scaling), plus the fixed points of the rules as literal cases.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"

namespace {

// A sample held as double (floats) or int64 (integers), with its format.
struct Sample {
  std::int32_t format;
  double real = 0;
  std::int64_t integer = 0;
};

int Bits(std::int32_t format) { return ContainerBits(format); }

std::vector<std::uint8_t> Encode(const Sample& s) {
  std::vector<std::uint8_t> bytes(BytesPerSample(s.format));
  if (s.format == kFloat32) {
    const float f = static_cast<float>(s.real);
    std::memcpy(bytes.data(), &f, 4);
  } else if (s.format == kFloat64) {
    std::memcpy(bytes.data(), &s.real, 8);
  } else {
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = std::uint8_t(std::uint64_t(s.integer) >> (8 * k));
  }
  return bytes;
}

// The expected bytes of converting `s` into `to`, by the rules as stated.
std::vector<std::uint8_t> Reference(const Sample& s, std::int32_t to) {
  Sample out{to};
  const double held = s.format == kFloat32 ? double(float(s.real)) : s.real;  // as the source stores it
  if (IsFloatFormat(s.format) && IsFloatFormat(to)) {
    out.real = to == kFloat32 ? double(float(held)) : held;
  } else if (IsFloatFormat(to)) {
    const double exact = std::ldexp(double(s.integer), 1 - Bits(s.format));
    out.real = to == kFloat32 ? double(float(exact)) : exact;
  } else if (IsFloatFormat(s.format)) {
    const int n = Bits(to);
    const double x = held;
    const double top = std::ldexp(1.0, n - 1);
    if (std::isnan(x)) out.integer = 0;
    else if (x < -1.0) out.integer = -std::int64_t(top);
    else if (x > (top - 1) / top) out.integer = std::int64_t(top) - 1;
    else out.integer = std::int64_t(std::nearbyint(x * top));
  } else {
    out.integer = std::int64_t(std::floor(std::ldexp(double(s.integer), Bits(to) - Bits(s.format))));
  }
  return Encode(out);
}

std::vector<Sample> EdgeSamples(std::int32_t format) {
  std::vector<Sample> samples;
  if (IsFloatFormat(format)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1.5, -1.5, 127.0 / 128, 127.5 / 128, 32767.0 / 32768,
                     32767.25 / 32768, 32766.5 / 32768, 2.5 / 32768, 3.5 / 32768, -2.5 / 32768, 0.5 / 128,
                     -1.5 / 8388608, 8388606.5 / 8388608, 0.999999, -1.0000001, 1e-40, nan, inf, -inf, 0.3333333}) {
      samples.push_back({format, x});
    }
  } else {
    const int n = Bits(format);
    const std::int64_t top = std::int64_t{1} << (n - 1);
    for (std::int64_t v : {-top, top - 1, std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, top / 2, -top / 2 - 1,
                           std::int64_t{0x55} << (n - 8), top - 255}) {
      samples.push_back({format, 0, v});
    }
  }
  return samples;
}

class ConversionTable : public ::testing::TestWithParam<const SampleConverterTable*> {};

TEST_P(ConversionTable, AllPairsFollowTheRules) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  const SampleConverterTable& t = *GetParam();
  for (std::int32_t from = 0; from < 6; ++from) {
    for (std::int32_t to = 0; to < 6; ++to) {
      for (const Sample& s : EdgeSamples(from)) {
        // Run every value at each position of a nine-frame block so that the
        // vector bodies and the scalar tails both see it.
        const std::vector<std::uint8_t> in = Encode(s);
        const std::vector<std::uint8_t> want = Reference(s, to);
        for (SampleKernel kernel : {t.PlainKernels[KernelIndex(0, from, to)], t.FileConvertKernels[FormatPairIndex(from, to)],
                                    t.FileConvertKernels[36 + FormatPairIndex(from, to)]}) {
          ASSERT_NE(kernel, nullptr);
          std::vector<std::uint8_t> source, destination(9 * want.size(), 0xCD);
          for (int k = 0; k < 9; ++k) source.insert(source.end(), in.begin(), in.end());
          KernelArgs a;
          a.frames = 9;
          a.source = source.data();
          a.destination = destination.data();
          a.sourceFormat = from;
          a.destinationFormat = to;
          kernel(a);
          for (int k = 0; k < 9; ++k) {
            const std::vector<std::uint8_t> got(destination.begin() + k * want.size(),
                                                destination.begin() + (k + 1) * want.size());
            if (IsFloatFormat(to) && std::isnan(s.real) && IsFloatFormat(from)) {
              EXPECT_EQ(got.size(), want.size());  // NaN stays NaN; payload bits are the processor's
              continue;
            }
            ASSERT_EQ(got, want) << "from " << from << " to " << to << " value " << s.real << "/" << s.integer
                                 << " frame " << k;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ConversionTable,
                         ::testing::Values(&ScalarSampleKernels(), &VectorSampleKernels(), &Avx2SampleKernels()));

// Literal cases: a source value's bytes and the destination bytes.
struct Literal {
  std::int32_t from;
  std::vector<std::uint8_t> in;
  std::int32_t to;
  std::vector<std::uint8_t> out;
};

std::vector<std::uint8_t> F32(float f) { return Encode({kFloat32, f}); }
std::vector<std::uint8_t> I16(std::int16_t v) { return Encode({kInt16, 0, v}); }

TEST(ConversionLiterals, FixedPointsOfTheRules) {
  const std::vector<Literal> cases = {
      {kFloat32, F32(1.0f), kInt16, I16(32767)},
      {kFloat32, F32(-1.0f), kInt16, I16(-32768)},
      {kFloat32, F32(0.5f), kInt16, I16(16384)},
      {kFloat32, F32(2.0f), kInt16, I16(32767)},
      {kFloat32, F32(-3.0f), kInt16, I16(-32768)},
      {kFloat32, F32(2.5f / 32768), kInt16, I16(2)},  // ties to even
      {kFloat32, F32(3.5f / 32768), kInt16, I16(4)},
      {kFloat32, F32(1.0f), kInt8, {0x7F}},
      {kFloat32, F32(-1.0f), kInt8, {0x80}},
      {kInt24, {0x00, 0x00, 0x80}, kFloat32, F32(-1.0f)},
      {kInt24, {0xFF, 0xFF, 0x7F}, kFloat64, Encode({kFloat64, 8388607.0 / 8388608.0})},
      {kFloat32, F32(1.0f), kInt24, {0xFF, 0xFF, 0x7F}},
      {kInt8, {0x81}, kInt24, {0x00, 0x00, 0x81}},
      {kInt16, I16(-2), kInt32, Encode({kInt32, 0, -131072})},
      {kInt32, Encode({kInt32, 0, 0x12345678}), kInt24, {0x56, 0x34, 0x12}},
      {kInt24, {0x56, 0x34, 0x92}, kInt8, {0x92}},
  };
  for (const SampleConverterTable* t : {&ScalarSampleKernels(), &VectorSampleKernels(), &Avx2SampleKernels()}) {
    for (const Literal& c : cases) {
      std::vector<std::uint8_t> out(c.out.size());
      KernelArgs a;
      a.frames = 1;
      a.source = c.in.data();
      a.destination = out.data();
      t->PlainKernels[KernelIndex(0, c.from, c.to)](a);
      EXPECT_EQ(out, c.out) << "from " << c.from << " to " << c.to;
    }
  }
}

TEST(ConversionLiterals, CopyInOnePieceOrPerChannelGivesTheSameBlock) {
  std::vector<std::int16_t> source(3 * 10), packed(3 * 10), spread(3 * 16, 0);
  for (std::size_t k = 0; k < source.size(); ++k) source[k] = std::int16_t(k * 977);
  KernelArgs a;
  a.frames = 10;
  a.channels = 3;
  a.source = source.data();
  a.sourceStride = 20;
  a.destination = packed.data();
  a.destinationStride = 20;
  SampleKernels().PlainKernels[KernelIndex(0, kInt16, kInt16)](a);
  EXPECT_EQ(packed, source);
  a.destination = spread.data();
  a.destinationStride = 32;
  SampleKernels().PlainKernels[KernelIndex(0, kInt16, kInt16)](a);
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 10; ++j) EXPECT_EQ(spread[c * 16 + j], source[c * 10 + j]);
  }
}

}  // namespace

// The strided entries at every step on either side: each sample lands where
// its step puts it, equal to the one-sample conversion, and the samples of
// the other channels between them are left alone.
TEST(StridedConversions, EveryStepGathersAndSpreadsOneChannel) {
  for (const SampleConverterTable* t : {&ScalarSampleKernels(), &VectorSampleKernels(), &Avx2SampleKernels()}) {
    for (std::int32_t from = 0; from < 6; ++from) {
      for (std::int32_t to = 0; to < 6; ++to) {
        const std::vector<Sample> samples = EdgeSamples(from);
        for (std::int32_t step = 1; step <= 10; ++step) {
          for (bool spread : {false, true}) {
            const auto frames = std::int32_t(samples.size());
            const std::size_t sourceStep = spread ? 1 : std::size_t(step);
            const std::size_t destinationStep = spread ? std::size_t(step) : 1;
            const std::size_t sb = BytesPerSample(from), db = BytesPerSample(to);
            // Channel 1 of `step` when interleaved, so that the start moves too.
            const std::size_t channel = step > 1 ? 1 : 0;
            std::vector<std::uint8_t> source(frames * sourceStep * sb, 0xAB);
            std::vector<std::uint8_t> destination(frames * destinationStep * db, 0xCD);
            std::vector<std::uint8_t> want = destination;
            for (std::int32_t j = 0; j < frames; ++j) {
              const std::vector<std::uint8_t> in = Encode(samples[std::size_t(j)]);
              std::memcpy(&source[(j * sourceStep + (spread ? 0 : channel)) * sb], in.data(), sb);
              KernelArgs one;
              one.frames = 1;
              one.source = in.data();
              one.destination = &want[(j * destinationStep + (spread ? channel : 0)) * db];
              t->PlainKernels[KernelIndex(0, from, to)](one);
            }
            KernelArgs a;
            a.frames = frames;
            a.source = source.data() + (spread ? 0 : channel * sb);
            a.destination = destination.data() + (spread ? channel * db : 0);
            (spread ? a.destinationExtra : a.sourceExtra) = step;
            t->FileConvertKernels[36 + FormatPairIndex(from, to)](a);
            if (IsFloatFormat(from) && IsFloatFormat(to)) {
              // NaN payloads are the processor's: compare everything else.
              for (std::int32_t j = 0; j < frames; ++j) {
                if (!std::isnan(samples[std::size_t(j)].real)) continue;
                const std::size_t at = (j * destinationStep + (spread ? channel : 0)) * db;
                std::memcpy(&want[at], &destination[at], db);
              }
            }
            ASSERT_EQ(destination, want) << "from " << from << " to " << to << " step " << step
                                         << (spread ? " spread" : " gathered");
          }
        }
      }
    }
  }
}

// The vector kernels (SSE2, and AVX2 where the processor has it) give the
// same bytes as the scalar ones: every entry of every table on random data,
// odd frame counts and unaligned buffers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/kernels/avx2_kernels.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/ramp_fill.h"
#include "engine/kernels/sample_format.h"

namespace {

// Random bytes, with special float values sprinkled in where floats go.
void FillRandom(std::vector<std::uint8_t>& bytes, std::size_t start, std::int32_t format, std::mt19937& random) {
  // Covers the whole buffer, including the bytes before start and after the last full sample, so
  // stray reads or writes there meet random data and not zeros.
  for (auto& b : bytes) b = std::uint8_t(random());
  if (!IsFloatFormat(format)) return;
  // Goes beyond full scale on both sides, so that conversions to integers have to clamp.
  std::uniform_real_distribution<double> wide(-1.6, 1.6);
  const std::size_t size = BytesPerSample(format);
  // Begins at start, which need not be aligned, and stops while a whole sample still fits. memcpy
  // is used below because the address may not suit a float or double.
  for (std::size_t at = start; at + size <= bytes.size(); at += size) {
    double v = wide(random);
    switch (random() % 16) {
      case 0: v = 1.0; break;
      case 1: v = -1.0; break;
      // Halfway between two int16 steps, for example 3.5 / 32768, where scalar and vector code
      // must round the same way.
      case 2: v = std::ldexp(double(std::int32_t(random() % 65536) - 32768) + 0.5, -15); break;  // a tie
      case 3: v = std::numeric_limits<double>::quiet_NaN(); break;
      case 4: v = std::numeric_limits<double>::infinity(); break;
      default: break;
    }
    if (format == kFloat32) {
      const float f = float(v);
      std::memcpy(&bytes[at], &f, 4);
    } else {
      std::memcpy(&bytes[at], &v, 8);
    }
  }
}

// Runs one pair of kernels over many shapes of the same job and compares all output bytes. The
// index gives the formats, by the layout of mode * 36 + from * 6 + to, so callers must pass the
// entry's real position in its table.
void CompareKernels(const char* table, int index, SampleKernel scalar, SampleKernel vector, std::mt19937& random) {
  const std::int32_t from = (index % 36) / 6, to = index % 6;
  const std::size_t sb = BytesPerSample(from), db = BytesPerSample(to);
  // Zero frames must write nothing. The others fall on and beside multiples of 8, 16 and 32, so
  // that the vector loops end with different remainders.
  for (std::int32_t frames : {0, 1, 3, 5, 7, 16, 17, 32, 63, 1001}) {
    for (std::int32_t channels : {1, 2}) {
      const std::size_t offset = 1 + random() % 7;  // never aligned
      // Leaves each channel about four times the room its frames need. Interleaved reads step by
      // sourceExtra, at most 2 here, and so stay inside the buffer.
      const std::uint32_t sourceStride = std::uint32_t((frames * 4 + 3) * sb);
      const std::uint32_t destinationStride = std::uint32_t((frames * 4 + 5) * db);
      std::vector<std::uint8_t> source(offset + sourceStride * channels + 8);
      std::vector<std::uint8_t> destination(offset + destinationStride * channels + 8);
      FillRandom(source, offset, from, random);
      FillRandom(destination, offset, to, random);
      // One element more than there are frames, so that the vectors are not empty when frames is
      // 0.
      std::vector<float> gains(frames + 1), pans(frames + 1);
      for (auto& g : gains) g = float(random() % 3000) / 1000.0f - 0.5f;
      for (auto& p : pans) p = float(random() % 1001) / 1000.0f;

      KernelArgs a;
      a.frames = frames;
      a.channels = channels;
      a.source = source.data() + offset;
      a.sourceFormat = from;
      a.destinationFormat = to;
      a.sourceStride = sourceStride;
      a.destinationStride = destinationStride;
      a.gain = float(random() % 2000) / 1000.0f;
      a.gains = gains.data();
      a.pans = pans.data();
      a.panLaw = 0.5f;
      a.sourceExtra = std::int32_t(random() % 3);
      a.destinationExtra = std::int32_t(random() % 3);

      // Both outputs start as the same bytes, so comparing them whole also finds writes outside
      // the samples. Five frames of float fill 20 bytes of a stride of (5 * 4 + 5) * 4 = 100, and
      // the other 80 must stay as they were.
      std::vector<std::uint8_t> scalarOut = destination, vectorOut = destination;
      a.destination = scalarOut.data() + offset;
      scalar(a);
      a.destination = vectorOut.data() + offset;
      vector(a);
      ASSERT_TRUE(scalarOut == vectorOut)
          << table << "[" << index << "] frames " << frames << " channels " << channels;
    }
  }
}

// Both vector tables; the AVX2 one only differs where the processor has AVX2.
class VectorTables : public ::testing::TestWithParam<const SampleConverterTable*> {};

// Runs every TEST_P below once for each of the two tables.
INSTANTIATE_TEST_SUITE_P(Kernels, VectorTables, ::testing::Values(&VectorSampleKernels(), &Avx2SampleKernels()));

TEST(VectorKernels, TheAvx2TableReplacesTheSixteenBitReadsWhereTheProcessorHasAvx2) {
  const SampleConverterTable& v = VectorSampleKernels();
  const SampleConverterTable& w = Avx2SampleKernels();
  const std::int32_t pair = FormatPairIndex(kInt16, kFloat32);
  // Compares two truths: the entries must differ exactly when the processor has AVX2, and be
  // shared otherwise. The offset of 36 picks the interleaved reads.
  EXPECT_EQ(w.FileConvertKernels[36 + pair] != v.FileConvertKernels[36 + pair], ProcessorHasAvx2Kernels());
  EXPECT_EQ(w.OverviewScanKernels[kInt16] != v.OverviewScanKernels[kInt16], ProcessorHasAvx2Kernels());
  // The default table has to be the best one that the processor can run.
  EXPECT_EQ(&SampleKernels(), ProcessorHasAvx2Kernels() ? &w : &v);
}

TEST_P(VectorTables, MatchTheScalarKernelsBitForBit) {
  ASSERT_TRUE(ProcessorHasVectorKernels());
  const SampleConverterTable& s = ScalarSampleKernels();
  const SampleConverterTable& v = *GetParam();
  // A fixed seed repeats the same data on every run. The generator is passed on from kernel to
  // kernel, so adding or removing an entry changes the data of those after it.
  std::mt19937 random(20261215);
  const struct {
    const char* name;
    const SampleKernel* scalar;
    const SampleKernel* vector;
    int size;
  } tables[] = {
      {"PlainKernels", s.PlainKernels, v.PlainKernels, 72},
      {"GainKernels", s.GainKernels, v.GainKernels, 72},
      {"GainRampKernels", s.GainRampKernels, v.GainRampKernels, 72},
      {"ScaledGainRampKernels", s.ScaledGainRampKernels, v.ScaledGainRampKernels, 72},
      {"StereoPanLeftKernels", s.StereoPanLeftKernels, v.StereoPanLeftKernels, 72},
      {"StereoPanRightKernels", s.StereoPanRightKernels, v.StereoPanRightKernels, 72},
      {"StereoPanLeftConstKernels", s.StereoPanLeftConstKernels, v.StereoPanLeftConstKernels, 72},
      {"StereoPanRightConstKernels", s.StereoPanRightConstKernels, v.StereoPanRightConstKernels, 72},
      {"MonoPanLawLeftKernels", s.MonoPanLawLeftKernels, v.MonoPanLawLeftKernels, 36},
      {"FileConvertKernels", s.FileConvertKernels, v.FileConvertKernels, 72},
  };
  int replaced = 0;
  for (const auto& t : tables) {
    for (int i = 0; i < t.size; ++i) {
      ASSERT_EQ(t.scalar[i] == nullptr, t.vector[i] == nullptr) << t.name << "[" << i << "]";
      // Entries without a vector version point to the scalar kernel itself, and comparing a
      // function with itself proves nothing.
      if (t.scalar[i] == nullptr || t.scalar[i] == t.vector[i]) continue;
      ++replaced;
      CompareKernels(t.name, i, t.scalar[i], t.vector[i], random);
    }
  }
  // Keeps the test from passing with next to nothing compared, as it would if a table fell back to
  // the scalar entries.
  EXPECT_GT(replaced, 30);
}

TEST_P(VectorTables, OverviewScansMatchTheScalarScans) {
  const SampleConverterTable& s = ScalarSampleKernels();
  const SampleConverterTable& v = *GetParam();
  std::mt19937 random(7);
  for (std::int32_t format : {kFloat32, kFloat64, kInt8, kInt16, kInt32}) {
    // For these formats a vector scan must exist, or the comparisons below would run the same
    // function twice.
    ASSERT_NE(s.OverviewScanKernels[format], v.OverviewScanKernels[format]);
    for (std::int32_t frames : {1, 2, 7, 15, 16, 31, 33, 64, 511, 512, 513}) {
      for (int round = 0; round < 20; ++round) {
        // Three bytes in front put the samples on an odd address, which no format wider than a
        // byte is aligned to.
        std::vector<std::uint8_t> bytes(3 + frames * BytesPerSample(format));
        FillRandom(bytes, 3, format, random);
        // Every fourth round is a constant block, where minimum and maximum meet: round 0 is
        // silence, and the others repeat the byte 0x80, which is -128 in int8.
        if (round % 4 == 0) std::fill(bytes.begin(), bytes.end(), std::uint8_t(round == 0 ? 0 : 0x80));
        const OverviewRange a = s.OverviewScanKernels[format](bytes.data() + 3, frames);
        const OverviewRange b = v.OverviewScanKernels[format](bytes.data() + 3, frames);
        // The input may hold NaNs, but the range may not: a NaN here would fail even if both scans
        // gave it, as it is unequal to itself.
        ASSERT_EQ(a.minimum, b.minimum) << format << " " << frames;
        ASSERT_EQ(a.maximum, b.maximum) << format << " " << frames;
      }
    }
  }
}

// A pan kernel that takes peaks (the AVX2 ones do, the scalar ones leave
// them) takes the largest magnitude it wrote, NaNs passed over, as the
// meter would read it from the replaced block.
TEST_P(VectorTables, PanKernelsThatTakePeaksTakeThoseTheyWrite) {
  const SampleConverterTable& v = *GetParam();
  std::mt19937 random(20261228);
  const SampleKernel* tables[] = {v.StereoPanLeftKernels, v.StereoPanRightKernels, v.StereoPanLeftConstKernels,
                                  v.StereoPanRightConstKernels};
  int taken = 0;
  for (const SampleKernel* table : tables) {
    for (std::int32_t from : {kInt16, kFloat32}) {
      const SampleKernel kernel = table[KernelIndex(kKernelModeReplace, from, kFloat32)];
      for (std::int32_t frames : {5, 64, 67}) {
        const auto n = static_cast<std::size_t>(frames);
        std::vector<std::uint8_t> source(n * BytesPerSample(from));
        FillRandom(source, 0, from, random);
        std::vector<float> out(n), gains(n), pans(n);
        for (auto& g : gains) g = float(random() % 3000) / 1000.0f - 0.5f;
        for (auto& p : pans) p = float(random() % 1001) / 1000.0f;
        // A peak is never negative, so -1.0 still standing after the call tells that this kernel
        // takes no peaks, and the case is passed over below.
        float peak = -1.0f;
        KernelArgs a;
        a.frames = frames;
        a.source = source.data();
        a.sourceFormat = from;
        a.destination = out.data();
        a.destinationFormat = kFloat32;
        a.gain = 0.7f;
        a.gains = gains.data();
        a.pans = pans.data();
        a.peaks = &peak;
        kernel(a);
        if (peak < 0.0f) continue;
        ++taken;
        float written = 0.0f;
        for (float x : out) written = std::max(written, std::fabs(x));  // a NaN leaves it
        EXPECT_EQ(peak, written) << "frames " << frames << " format " << from;
      }
    }
  }
  // Peaks must turn up for the AVX2 table on a processor that has AVX2, and nowhere else. Without
  // this check the loop could skip every kernel and still pass.
  EXPECT_EQ(taken > 0, &v == &Avx2SampleKernels() && ProcessorHasAvx2Kernels());
}

// Ramps from far after their message, moving fast enough to cross the pan's
// clamps and the level's cube into large gains, over counts that leave each
// lane remainder, into an unaligned run.
TEST_P(VectorTables, RampFillsMatchTheScalarFills) {
  const SampleConverterTable& s = ScalarSampleKernels();
  const SampleConverterTable& v = *GetParam();
  // Among the vector tables only the AVX2 one replaces the pan fill. In the other cases the
  // comparison below runs the scalar pan fill against itself.
  EXPECT_EQ(v.PanRampFill != s.PanRampFill, &v == &Avx2SampleKernels() && ProcessorHasAvx2Kernels());
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> value(-0.5, 1.5), increment(-0.01, 0.01);
  const struct {
    RampFill scalar, vector;
  } fills[] = {{s.GainRampFill, v.GainRampFill}, {s.LevelRampFill, v.LevelRampFill}, {s.PanRampFill, v.PanRampFill}};
  for (const auto& f : fills) {
    for (std::int32_t count : {1, 3, 4, 5, 63, 64, 67}) {
      for (int round = 0; round < 30; ++round) {
        RampRun run;
        // The first rounds pin special values: a start at exactly 0.5, then an increment and a
        // base of negative zero, whose sign a reordered sum could lose.
        run.value = round == 0 ? 0.5 : value(random);
        run.increment = round == 1 ? -0.0 : increment(random);
        // Ten rounds begin near the message and the rest up to 2^30 frames after it, where
        // rounding in the position times the increment would show.
        run.first = double(random() % (round < 10 ? 100 : 1u << 30));
        run.base = round == 2 ? -0.0 : value(random);
        // The fills write from the second float on, so the run is unaligned, and the first must
        // keep its 7.0.
        std::vector<float> a(std::size_t(count) + 1, 7.0f), b = a;
        f.scalar(run, count, a.data() + 1);
        f.vector(run, count, b.data() + 1);
        // Comparing bytes is stricter than comparing floats, as it tells -0.0 from 0.0.
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << count << " " << round;
      }
    }
  }
}

}  // namespace

// Adding, gains, ramps and pans, as the mixer and the metronome use them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/kernels/avx2_kernels.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/kernels/sample_format.h"

namespace {

// Fills only the buffers, the frame count and the two formats. Every other field keeps what
// KernelArgs gives it, so a test must set channels, strides, gain, ramps, pans and peaks itself
// before calling a kernel that reads them. Source comes before destination, and both are untyped,
// so the format arguments must match the element types of the buffers passed.
KernelArgs Args(const void* source, void* destination, std::int32_t frames, std::int32_t from, std::int32_t to) {
  KernelArgs a;
  a.frames = frames;
  a.source = source;
  a.destination = destination;
  a.sourceFormat = from;
  a.destinationFormat = to;
  return a;
}

TEST(MixingKernels, IntegerAddsSaturateInsteadOfWrapping) {
  const SampleConverterTable& t = SampleKernels();
  std::vector<std::int16_t> d16 = {30000, -30000, 100};
  const std::vector<std::int16_t> s16 = {10000, -10000, 50};
  // Index mode 1 adds into the destination. 30000 + 10000 = 40000 must stop at 32767 and -40000 at
  // -32768, while 100 + 50 = 150 shows that sums within range are left alone.
  t.PlainKernels[KernelIndex(1, kInt16, kInt16)](Args(s16.data(), d16.data(), 3, kInt16, kInt16));
  EXPECT_EQ(d16, (std::vector<std::int16_t>{32767, -32768, 150}));

  std::vector<std::int32_t> d32 = {2000000000, -2000000000};
  const std::vector<float> f = {0.5f, -0.5f};
  // The source is scaled to int32 before the add: 0.5 becomes 1073741824, and 2000000000 +
  // 1073741824 = 3073741824 lies beyond the int32 range. An add done in 32 bits would wrap to a
  // negative number here.
  t.PlainKernels[KernelIndex(1, kFloat32, kInt32)](Args(f.data(), d32.data(), 2, kFloat32, kInt32));
  EXPECT_EQ(d32, (std::vector<std::int32_t>{2147483647, -2147483647 - 1}));

  std::vector<std::int16_t> g16 = {32000};
  const std::vector<std::int32_t> s32 = {1 << 30};
  // 1 << 30 is half of int32 full scale. With gain 0.5 it is a quarter, 8192 in int16, and 32000 +
  // 8192 = 40192 must clamp to 32767.
  KernelArgs a = Args(s32.data(), g16.data(), 1, kInt32, kInt16);
  a.gain = 0.5f;
  t.GainKernels[KernelIndex(1, kInt32, kInt16)](a);
  EXPECT_EQ(g16[0], 32767);
}

TEST(MixingKernels, AddIntoFloatScalesIntegerSources) {
  std::vector<float> d = {0.25f, 0.25f};
  const std::vector<std::int16_t> s = {16384, -32768};
  // int16 is divided by 32768 on its way into float: 16384 gives 0.5 and -32768 gives exactly
  // -1.0, so the sums are 0.75 and -0.75. All these values are exact in binary, which is why plain
  // equality works.
  SampleKernels().PlainKernels[KernelIndex(1, kInt16, kFloat32)](Args(s.data(), d.data(), 2, kInt16, kFloat32));
  EXPECT_EQ(d, (std::vector<float>{0.75f, -0.75f}));
}

TEST(MixingKernels, GainRampsUseTheGainOfEachFrameForEveryChannel) {
  // Two planar channels of five frames; the ramp is the same for both.
  const std::vector<float> source = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
  // Holds one gain per frame, five in all, not ten. A kernel that ran on through the ramp for the
  // second channel would read past its end.
  const std::vector<float> ramp = {0.0f, 0.5f, 1.0f, 2.0f, 4.0f};
  for (const SampleConverterTable* t : {&ScalarSampleKernels(), &VectorSampleKernels()}) {
    std::vector<float> d(10, 1.0f);
    KernelArgs a = Args(source.data(), d.data(), 5, kFloat32, kFloat32);
    a.channels = 2;
    // Strides are in bytes and lead from the start of one planar channel to the start of the next.
    a.sourceStride = a.destinationStride = 5 * sizeof(float);
    a.gains = ramp.data();
    t->GainRampKernels[KernelIndex(1, kFloat32, kFloat32)](a);
    // Each result is 1 + sample * gain. Frame 4 gives 1 + 5 * 4 = 21 in the first channel and 1 +
    // 50 * 4 = 201 in the second, both with the same ramp entry.
    EXPECT_EQ(d, (std::vector<float>{1, 2, 4, 9, 21, 1, 11, 31, 81, 201}));

    // The scaled ramp is one channel only, times the constant gain.
    std::vector<float> e(10, 0.0f);
    a.destination = e.data();
    a.gain = 2.0f;
    // Uses ramp and constant together: frame 3 is 4 * 2.0 * 2.0 = 16. The arguments still say two
    // channels, and the zeros in the second half of the result show that only the first is
    // written.
    t->ScaledGainRampKernels[KernelIndex(0, kFloat32, kFloat32)](a);
    EXPECT_EQ(e, (std::vector<float>{0, 2, 6, 16, 40, 0, 0, 0, 0, 0}));

    std::vector<float> g(10, 0.0f);
    a.destination = g.data();
    a.gain = 0.5f;
    // The ramp pointer is still set, but the constant gain kernel takes only the gain field. Had
    // it used the ramp, frame 0 would be 0 instead of 1 * 0.5. Unlike the scaled ramp, it does
    // cover both channels.
    t->GainKernels[KernelIndex(0, kFloat32, kFloat32)](a);
    EXPECT_EQ(g, (std::vector<float>{0.5f, 1, 1.5f, 2, 2.5f, 5, 10, 15, 20, 25}));
  }
}

TEST(MixingKernels, StereoPanKeepsEachSideAtTheVolumeUntilThePanMovesAway) {
  const SampleConverterTable& t = SampleKernels();
  const std::vector<float> source(4, 1.0f);
  const std::vector<float> pans = {0.5f, 0.0f, 1.0f, 0.75f};
  const std::vector<float> volume = {0.8f, 0.8f, 0.8f, 0.8f};
  std::vector<float> left(4), right(4);
  KernelArgs a = Args(source.data(), left.data(), 4, kFloat32, kFloat32);
  a.pans = pans.data();
  a.gains = volume.data();
  t.StereoPanLeftKernels[KernelIndex(0, kFloat32, kFloat32)](a);
  a.destination = right.data();
  t.StereoPanRightKernels[KernelIndex(0, kFloat32, kFloat32)](a);
  // Left is the volume times min(1, 2 * (1 - pan)). At pan 0.75 that is 2 * 0.25 = 0.5 of the
  // volume, and at 1.0 it is nothing. Up to the centre the left side stays at the full 0.8.
  EXPECT_EQ(left, (std::vector<float>{0.8f, 0.8f, 0.0f, 0.5f * 0.8f}));
  // Right mirrors left as min(1, 2 * pan), so only the pan of 0.0 lowers it.
  EXPECT_EQ(right, (std::vector<float>{0.8f, 0.0f, 0.8f, 0.8f}));

  // The constant form takes the volume from the gain field, and adds.
  std::vector<double> sum = {1.0, 1.0};
  // The destination now holds doubles, so its format has to change along with the pointer, and
  // frames drops to 2 because the vector has no more room.
  a.destination = sum.data();
  a.destinationFormat = kFloat64;
  a.frames = 2;
  a.gain = 0.5f;
  t.StereoPanRightConstKernels[KernelIndex(1, kFloat32, kFloat64)](a);
  // Pan 0.5 adds 1.0 * 0.5 to the first sum. Pan 0.0 silences the right side, so the second sum
  // stays at 1.0. The 0.8 volumes are still attached through gains, and using them would give 1.8.
  EXPECT_EQ(sum, (std::vector<double>{1.5, 1.0}));
}

TEST(MixingKernels, MonoPanLawGivesTheCentreGainAtTheCentre) {
  const float centre = 0.7071f;
  const std::vector<std::int16_t> source(3, 16384);  // 0.5
  const std::vector<float> pans = {0.5f, 0.0f, 1.0f};
  std::vector<float> left(3, 0.0f), right(3, 0.0f);
  KernelArgs a = Args(source.data(), left.data(), 3, kInt16, kFloat32);
  a.pans = pans.data();
  a.gain = 1.0f;
  // The law is handed over as a coefficient derived from the wanted centre gain: 2 - 4 * 0.7071 =
  // -0.8284. It bends the curve only between the ends, as the checks at pan 0 and 1 below still
  // expect full gain and silence.
  a.panLaw = 2.0f - 4.0f * centre;
  // The mono pan law tables have no adding half, so they are indexed by the format pair alone,
  // without a mode.
  SampleKernels().MonoPanLawLeftConstKernels[FormatPairIndex(kInt16, kFloat32)](a);
  a.destination = right.data();
  SampleKernels().MonoPanLawRightConstKernels[FormatPairIndex(kInt16, kFloat32)](a);
  // A source of 0.5 at the centre gives 0.5 * 0.7071 = 0.35355 on both sides. The tolerance allows
  // for rounding in the coefficient and in the curve.
  EXPECT_NEAR(left[0], 0.5f * centre, 1e-6);
  EXPECT_NEAR(right[0], 0.5f * centre, 1e-6);
  EXPECT_FLOAT_EQ(left[1], 0.5f);
  EXPECT_FLOAT_EQ(right[1], 0.0f);
  EXPECT_FLOAT_EQ(left[2], 0.0f);
  EXPECT_FLOAT_EQ(right[2], 0.5f);
}

// int8 and int24 sources (a sound ring holds its sound's format) mix exactly
// as their samples widened into int32 do, in every mixing table of every
// kernel set, and have a kernel wherever int32 has one.
TEST(MixingKernels, NarrowIntegerSourcesMixLikeTheirInt32Form) {
  // Each row reaches a table through a function, because the same table is looked up in three
  // kernel sets. Size 72 means a replacing and an adding half of 36 format pairs each, and 36
  // means a single half. A wrong size would read past the table or leave entries untested.
  const struct {
    const char* name;
    const SampleKernel* (*of)(const SampleConverterTable&);
    int size;
  } tables[] = {
      {"PlainKernels", [](const SampleConverterTable& t) -> const SampleKernel* { return t.PlainKernels; }, 72},
      {"GainKernels", [](const SampleConverterTable& t) -> const SampleKernel* { return t.GainKernels; }, 72},
      {"GainRampKernels", [](const SampleConverterTable& t) -> const SampleKernel* { return t.GainRampKernels; }, 72},
      {"ScaledGainRampKernels",
       [](const SampleConverterTable& t) -> const SampleKernel* { return t.ScaledGainRampKernels; }, 72},
      {"StereoPanLeftKernels",
       [](const SampleConverterTable& t) -> const SampleKernel* { return t.StereoPanLeftKernels; }, 72},
      {"StereoPanRightConstKernels",
       [](const SampleConverterTable& t) -> const SampleKernel* { return t.StereoPanRightConstKernels; }, 72},
      {"MonoPanLawLeftKernels",
       [](const SampleConverterTable& t) -> const SampleKernel* { return t.MonoPanLawLeftKernels; }, 36},
      {"MonoPanLawRightConstKernels",
       [](const SampleConverterTable& t) -> const SampleKernel* { return t.MonoPanLawRightConstKernels; }, 36},
  };
  constexpr std::int32_t kFrames = 13;
  constexpr std::int32_t kChannels = 2;
  std::mt19937 random(24);
  std::vector<float> gains(kFrames), pans(kFrames);
  // Gains run from -0.5 to 2.499, so inverted and amplified samples are mixed too, and adds into
  // integers can reach their clamps.
  for (auto& g : gains) g = float(random() % 3000) / 1000.0f - 0.5f;
  for (auto& p : pans) p = float(random() % 1001) / 1000.0f;

  for (const SampleConverterTable* set : {&ScalarSampleKernels(), &VectorSampleKernels(), &Avx2SampleKernels()}) {
    for (const auto& table : tables) {
      const SampleKernel* kernels = table.of(*set);
      for (std::int32_t index = 0; index < table.size; ++index) {
        // Takes an index apart as mode * 36 + from * 6 + to. Index 47 is mode 1, source format 1
        // and destination format 5. The 36-entry tables always come out as mode 0.
        const std::int32_t mode = index / 36, to = index % 6;
        const SampleKernel wide = kernels[KernelIndex(mode, kInt32, to)];
        for (std::int32_t from : {kInt8, kInt24}) {
          if ((index % 36) / 6 != from) continue;
          // A missing kernel is allowed, but only if the int32 source lacks it for the same mode
          // and destination. Once both are known to be null, there is nothing to run.
          ASSERT_EQ(kernels[index] == nullptr, wide == nullptr) << table.name << "[" << index << "]";
          if (wide == nullptr) continue;
          std::vector<std::uint8_t> narrow(std::size_t(kChannels * kFrames * BytesPerSample(from)));
          for (auto& b : narrow) b = std::uint8_t(random());
          std::vector<std::int32_t> widened(std::size_t(kChannels * kFrames));
          KernelArgs widen = Args(narrow.data(), widened.data(), kFrames, from, kInt32);
          widen.channels = kChannels;
          widen.sourceStride = std::uint32_t(kFrames * BytesPerSample(from));
          widen.destinationStride = kFrames * 4;
          // The reference samples are widened by the scalar kernel in every round, whichever set
          // is under test, so a fault in a vector conversion can't slip into both sides of the
          // comparison.
          ScalarSampleKernels().PlainKernels[KernelIndex(0, from, kInt32)](widen);

          std::vector<std::uint8_t> start(std::size_t(kChannels * kFrames * BytesPerSample(to)));
          // Float destinations start with values from -1.0 to 1.0, since random bytes could form
          // NaNs or huge numbers that would hide the added sample. For integers any bit pattern is
          // a valid sample.
          for (std::size_t at = 0; at < start.size(); at += std::size_t(BytesPerSample(to))) {
            const double v = double(std::int32_t(random() % 2001) - 1000) / 1000.0;
            if (to == kFloat32) {
              const float f = float(v);
              std::memcpy(&start[at], &f, 4);
            } else if (to == kFloat64) {
              std::memcpy(&start[at], &v, 8);
            } else {
              for (std::size_t k = 0; k < std::size_t(BytesPerSample(to)); ++k) start[at + k] = std::uint8_t(random());
            }
          }
          // Adding kernels read the destination, so both runs must begin with the same contents.
          std::vector<std::uint8_t> fromNarrow = start, fromWide = start;
          KernelArgs a = Args(narrow.data(), fromNarrow.data(), kFrames, from, to);
          a.channels = kChannels;
          a.sourceStride = widen.sourceStride;
          a.destinationStride = std::uint32_t(kFrames * BytesPerSample(to));
          a.gain = 0.7f;
          a.gains = gains.data();
          a.pans = pans.data();
          a.panLaw = 0.3f;
          kernels[index](a);
          // Only the form of the source and the output buffer change. Gain, ramps, pans and pan
          // law carry over from the first run, so any difference comes from the source format.
          a.source = widened.data();
          a.sourceFormat = kInt32;
          a.sourceStride = kFrames * 4;
          a.destination = fromWide.data();
          wide(a);
          // Compares the whole buffer, including a second channel that one-channel kernels leave
          // as it was.
          ASSERT_TRUE(fromNarrow == fromWide) << table.name << "[" << index << "]";
        }
      }
    }
  }
}

TEST(MixingKernels, GainKernelsIntoFloatSamplesTakeTheMetersPeakOfTheirProducts) {
  if (!ProcessorHasAvx2Kernels()) GTEST_SKIP() << "the AVX2 kernels take the peaks";
  // The meter's peak: the largest magnitude, NaNs passed over.
  const auto peakOf = [](const float* x, std::int32_t n) {
    float peak = 0.0f;
    // The argument order matters: std::max returns its first argument when the comparison is
    // false, as it is with a NaN, so the running peak survives. Swapped, a NaN would become the
    // peak.
    for (std::int32_t j = 0; j < n; ++j) peak = std::max(peak, std::fabs(x[j]));
    return peak;
  };
  // 45 is 2 * 16 + 8 + 5, so a full run goes through both step widths and leaves five single
  // frames.
  constexpr std::int32_t kFrames = 45;  // a tail behind the steps of sixteen and eight
  std::vector<float> floats(2 * kFrames);
  std::vector<std::int16_t> shorts(2 * kFrames);
  std::vector<float> ramp(kFrames);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.5f, 1.5f);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    floats[i] = value(random);
    shorts[i] = static_cast<std::int16_t>(value(random) * 20000.0f);
  }
  for (float& g : ramp) g = value(random);
  // Sits in the first channel at frame 3, so every run of eight frames or more has to pass over
  // it.
  floats[3] = std::nanf("");
  // With the constant gain of -0.75 the product is 2.0625, above the 1.125 that the other floats
  // can reach. Only the 45-frame run gets as far as frame 40, so a tail left out of the peak would
  // show there.
  floats[kFrames + 40] = -2.75f;  // the largest, in the second channel's tail
  shorts[12] = -32768;
  struct Case {
    const char* what;
    const SampleKernel* table;
    std::int32_t format;
    std::int32_t channels;
  };
  const SampleConverterTable& t = Avx2SampleKernels();
  for (const Case& c : {Case{"constant gain, float", t.GainKernels, kFloat32, 2},
                        Case{"constant gain, int16", t.GainKernels, kInt16, 2},
                        Case{"gain ramp, float", t.GainRampKernels, kFloat32, 2},
                        Case{"scaled ramp, int16", t.ScaledGainRampKernels, kInt16, 1}}) {
    for (std::int32_t frames : {1, 8, 16, 24, kFrames}) {
      SCOPED_TRACE(std::string(c.what) + ", frames " + std::to_string(frames));
      std::vector<float> d(2 * kFrames, 9.0f);
      // The cast gives both branches of the conditional a common type, as int16 and float pointers
      // have none.
      KernelArgs a = Args(c.format == kInt16 ? static_cast<const void*>(shorts.data()) : floats.data(), d.data(),
                          frames, c.format, kFloat32);
      a.channels = c.channels;
      // Strides always span 45 frames, also in shorter runs, so the second channel starts at
      // sample 45 each time.
      a.sourceStride = kFrames * (c.format == kInt16 ? 2 : 4);
      a.destinationStride = kFrames * 4;
      a.gain = -0.75f;
      a.gains = ramp.data();
      // No magnitude is negative, so a value still at -1.0 means that the kernel took no peak for
      // that channel.
      float peaks[2] = {-1.0f, -1.0f};
      a.peaks = peaks;
      c.table[KernelIndex(kKernelModeReplace, c.format, kFloat32)](a);
      // The kernel's peak must equal one read back from its output. The reading stops at frames,
      // because the samples behind still hold the 9.0 filler.
      for (std::int32_t ch = 0; ch < c.channels; ++ch) EXPECT_EQ(peaks[ch], peakOf(d.data() + ch * kFrames, frames));
      if (c.channels == 1) {
        EXPECT_EQ(peaks[1], -1.0f);
      }
      // Adding, the kernel raises the peaks it is given to those of the
      // same products, and adds exactly those products.
      ASSERT_TRUE(t.GainKernelsTakePeaks[KernelIndex(kKernelModeAdd, c.format, kFloat32)]);
      const std::vector<float> products = d;
      std::vector<float> sums(2 * kFrames, 0.5f);
      a.destination = sums.data();
      // Starts above zero to tell raising from overwriting: a run whose peak is below 0.25 must
      // leave 0.25 in place.
      float raised[2] = {0.25f, 0.25f};
      a.peaks = raised;
      c.table[KernelIndex(kKernelModeAdd, c.format, kFloat32)](a);
      for (std::int32_t ch = 0; ch < c.channels; ++ch) {
        EXPECT_EQ(raised[ch], std::max(0.25f, peaks[ch]));
        for (std::int32_t j = 0; j < frames; ++j) {
          const float want = 0.5f + products[std::size_t(ch * kFrames + j)];
          const float got = sums[std::size_t(ch * kFrames + j)];
          // A NaN never equals itself, so the product of the NaN sample needs its own check.
          EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << ch << " " << j;
        }
      }
    }
  }
}

TEST(FileConvertKernels, ReduceToValidBitsAndReadInterleavedFrames) {
  const SampleConverterTable& t = SampleKernels();
  // Planar float into int16 with 12 valid bits: the low 4 bits are cleared.
  const std::vector<float> f = {0.123456f, -0.5f};
  std::vector<std::int16_t> d(2);
  KernelArgs a = Args(f.data(), d.data(), 2, kFloat32, kInt16);
  a.destinationExtra = 12;
  t.FileConvertKernels[FormatPairIndex(kFloat32, kInt16)](a);
  // 0.123456 * 32768 is about 4045.4, which rounds to 4045, or 0xFCD. Clearing four bits leaves
  // 0xFC0, that is 4032. The -16384 below has those bits clear already.
  EXPECT_EQ(d[0], 4045 & ~0xF);
  EXPECT_EQ(d[1], -16384);

  // int32 into int32: only when the destination keeps fewer bits than the source.
  std::vector<std::int32_t> i = {0x12345678}, o(1);
  a = Args(i.data(), o.data(), 1, kInt32, kInt32);
  a.sourceExtra = 24;
  a.destinationExtra = 24;
  t.FileConvertKernels[FormatPairIndex(kInt32, kInt32)](a);
  EXPECT_EQ(o[0], 0x12345678);
  // With 24 bits on both sides even the lowest byte, 0x78, came through untouched. At 20 bits the
  // low 12 are cleared, which turns 0x12345678 into 0x12345000.
  a.destinationExtra = 20;
  t.FileConvertKernels[FormatPairIndex(kInt32, kInt32)](a);
  EXPECT_EQ(o[0], 0x12345000);

  // Strided: three interleaved int24 channels into planar int32 channels.
  const std::vector<std::uint8_t> frames = {0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x80,
                                            0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06, 0x00, 0x80};
  std::vector<std::int32_t> planar(6);
  a = Args(frames.data(), planar.data(), 2, kInt24, kInt32);
  a.channels = 3;
  a.sourceExtra = 3;
  a.destinationStride = 2 * sizeof(std::int32_t);
  // The second half of the table, from 36 on, reads interleaved frames, and there sourceExtra is
  // the step between a channel's samples instead of a count of valid bits.
  t.FileConvertKernels[36 + FormatPairIndex(kInt24, kInt32)](a);
  // Each 24-bit value moves up by eight bits: 1 becomes 256, and 0x800003 becomes 0x80000300,
  // which keeps its sign. Channel 0 collects samples 1 and 4, channel 1 collects 2 and 5.
  EXPECT_EQ(planar, (std::vector<std::int32_t>{256, 1024, 512, 1280, int(0x80000300), int(0x80000600)}));
}

}  // namespace

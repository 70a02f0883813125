/*
 * Runs the resampler on known signals and checks its filter, its phase and its output level. After
 * Init and SetRatio the tests read the kernel and the phase directly, or push samples through
 * Resample and drain the output ring. Interpolate is also driven alone between two rings, so that
 * the stepping is measured without the filter. The resampler keeps its phase between calls, so the
 * order of SetRatio, Reset and feeding matters.
 */
#include "plugins/tolvo/dsp/sinc_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <numbers>
#include <vector>

namespace {

// Feeds samples through one call of Resample on a single channel.
std::vector<double> Resample(SincResampler<double>& resampler, const std::vector<double>& input) {
  SampleRing<double> source;
  source.Resize(static_cast<int>(input.size()) + 2);
  source.Write(input.data(), static_cast<int>(input.size()));
  resampler.Resample(&source, static_cast<int>(input.size()));
  // The number of samples that come out depends on the ratio, so the vector takes its size from
  // the ring after the call.
  std::vector<double> out(static_cast<size_t>(resampler.Output(0).Stored()));
  resampler.Output(0).Read(out.data(), static_cast<int>(out.size()));
  return out;
}

}  // namespace

TEST(SincResampler, RatioOneIsAPureDelayOf32Samples) {
  SincResampler<double> resampler;
  resampler.Init(1, 0.5f, 256);
  resampler.SetRatio(1.0f);
  // A single 1.0 at tap 32 turns the convolution into a copy 32 samples late; products with 1.0
  // and 0.0 add no rounding, so the output below can be compared exactly.
  for (int i = 0; i < kSincTaps; ++i) EXPECT_EQ(resampler.Kernel()[i], i == 32 ? 1.0 : 0.0);
  std::vector<double> input(200);
  for (size_t i = 0; i < input.size(); ++i) input[i] = std::sin(0.1 * static_cast<double>(i)) + 0.5;
  const std::vector<double> out = Resample(resampler, input);
  ASSERT_EQ(out.size(), input.size());  // filters only, never interpolates
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i < 32 ? 0.0 : input[i - 32]) << i;
}

class SincKernelTest : public testing::TestWithParam<float> {};

TEST_P(SincKernelTest, HasUnitDcGainAndCutsAtTheSmallerOfRAnd1OverR) {
  const float ratio = GetParam();
  SincResampler<double> resampler;
  resampler.Init(1, 0.5f, 64);
  resampler.SetRatio(ratio);
  const double* kernel = resampler.Kernel();
  // The sum of the taps is the gain for a constant signal.
  EXPECT_NEAR(std::accumulate(kernel, kernel + kSincTaps, 0.0), 1.0, 1e-12);
  for (int i = 0; i < kSincTaps; ++i) EXPECT_NEAR(kernel[i], kernel[kSincTaps - 1 - i], 1e-15);
  // Ratios 0.5 and 2.0 both give 0.5, while 0.8 and 1.25 both give 0.8.
  const double cutoff = std::min(ratio, 1.0f / ratio);  // of Nyquist
  // Magnitude of the kernel's frequency response at one frequency, where 1.0 is half the sample
  // rate; the sign of the imaginary part drops out in hypot.
  auto gainAt = [&](double fractionOfNyquist) {
    double re = 0.0, im = 0.0;
    for (int i = 0; i < kSincTaps; ++i) {
      re += kernel[i] * std::cos(std::numbers::pi * fractionOfNyquist * i);
      im += kernel[i] * std::sin(std::numbers::pi * fractionOfNyquist * i);
    }
    return std::hypot(re, im);
  };
  EXPECT_NEAR(gainAt(0.5 * cutoff), 1.0, 0.01);
  EXPECT_LT(gainAt(std::min(cutoff + 0.15, 1.0)), 0.004);  // below -48 dB in the stop band
}

INSTANTIATE_TEST_SUITE_P(Ratios, SincKernelTest, testing::Values(0.5f, 0.8f, 1.25f, 2.0f));

struct PhaseCase {
  float first, second;
  bool resets;
};

class SincPhaseTest : public testing::TestWithParam<PhaseCase> {};

TEST_P(SincPhaseTest, ResetsOnlyAtOneOrWhenCrossingOne) {
  SincResampler<double> resampler;
  resampler.Init(1, 0.5f, 64);
  resampler.SetRatio(GetParam().first);
  Resample(resampler, std::vector<double>(7, 0.5));  // leaves a phase below 1
  // A reset sets the phase to 1, so a phase already at 1 would hide whether one happened.
  ASSERT_LT(resampler.Phase(), 1.0f);
  const float before = resampler.Phase();
  resampler.SetRatio(GetParam().second);
  EXPECT_EQ(resampler.Phase(), GetParam().resets ? 1.0f : before);
}

// The first two pairs stay on one side of 1 and keep the phase; the next two cross it, and the
// last lands on it.
INSTANTIATE_TEST_SUITE_P(Changes, SincPhaseTest,
                         testing::Values(PhaseCase{1.3f, 1.7f, false}, PhaseCase{0.65f, 0.9f, false},
                                         PhaseCase{1.3f, 0.9f, true}, PhaseCase{0.7f, 1.2f, true},
                                         PhaseCase{1.3f, 1.0f, true}));

TEST(SincResampler, InterpolationStepsExactlyByTheRatio) {
  SincResampler<double> resampler;
  resampler.Init(1, 0.5f, 256);
  resampler.SetRatio(1.25f);
  SampleRing<double> from, to;
  from.Resize(300);
  to.Resize(300);
  std::vector<double> ramp(200);
  std::iota(ramp.begin(), ramp.end(), 1.0);  // a straight line interpolates exactly
  from.Write(ramp.data(), 100);
  resampler.Interpolate(&from, &to, 100);
  from.Write(ramp.data() + 100, 100);
  resampler.Interpolate(&from, &to, 100);  // the phase carries across calls
  // 200 inputs at a step of 1.25 give 160 outputs, from 1.0 up to 1 + 159 * 1.25 = 199.75, still
  // within the ramp.
  ASSERT_EQ(to.Stored(), 160);
  double previous = to.Pop();
  EXPECT_EQ(previous, 1.0);  // phase 1 after a reset: the first input itself
  while (to.Stored() > 0) {
    const double next = to.Pop();
    EXPECT_NEAR(next - previous, 1.25, 1e-9);
    previous = next;
  }
}

TEST(SincResampler, RatioTwoRemovesWhatWouldFoldBack) {
  SincResampler<double> resampler;
  resampler.Init(1, 0.5f, 4096);
  resampler.SetRatio(2.0f);
  // 0.7 of Nyquist would fold back to 0.6 of the new Nyquist; 0.2 passes.
  auto level = [&](double fractionOfNyquist) {
    // Clears what the previous tone left behind, so that the two measurements do not mix.
    resampler.Reset();
    std::vector<double> input(4000);
    for (size_t i = 0; i < input.size(); ++i)
      input[i] = std::sin(std::numbers::pi * fractionOfNyquist * static_cast<double>(i));
    std::vector<double> out = Resample(resampler, input);
    double sum = 0.0;
    // The first 100 outputs, about 200 inputs at ratio 2, are left out because the filter is still
    // filling there.
    for (size_t i = 100; i < out.size(); ++i) sum += out[i] * out[i];
    // The root mean square of a sine is its amplitude divided by the root of 2, so a unit sine
    // that passes unchanged reads as 1.0.
    return std::sqrt(sum / static_cast<double>(out.size() - 100)) * std::sqrt(2.0);
  };
  EXPECT_NEAR(level(0.2), 1.0, 0.02);
  EXPECT_LT(level(0.7), 0.004);
}

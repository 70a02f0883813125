/*
 * Checks PitchEngine directly, without a plugin or host around it: the mapping from parameter to
 * ratio, the delay, the accuracy of the shift, aliasing, block handling and restart. Tests set up
 * an engine with InitEngine and mostly stream a signal through it with RunEngine. Several compare
 * two engines sample for sample, which relies on the engine being deterministic. Others read
 * counters from the engine's stretcher, where a starved count of 0 means that it did not run short
 * of samples.
 */
#include "plugins/tolvo/dsp/pitch_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "tests/plugins/tolvo/engine_runner.h"
#include "tests/plugins/tolvo/signal_tools.h"

namespace {

constexpr double kRate = 44100.0;

// Maps -1200..1200 cents to the parameter range 0..1: 300 cents gives 0.625. Larger shifts leave
// the range, and PitchRatioFromValue would then clamp them.
float PitchValueForCents(double cents) { return static_cast<float>(0.5 + cents / 2400.0); }

template <typename T>
class PitchEngineDelayTest : public testing::Test {};
using SampleTypes = testing::Types<float, double>;
// Runs the delay tests once for float and once for double samples.
TYPED_TEST_SUITE(PitchEngineDelayTest, SampleTypes);

}  // namespace

TEST(PitchEngine, RatioFollowsThePitchValueWithinHalfToDouble) {
  EXPECT_EQ(PitchRatioFromValue(0.0f), 0.5f);
  EXPECT_EQ(PitchRatioFromValue(0.5f), 1.0f);
  // The ratio is 2^(2 * value - 1), so 0.75 gives 2^0.5. Values outside 0..1 are clamped, and NaN
  // means no shift.
  EXPECT_EQ(PitchRatioFromValue(0.75f), static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(PitchRatioFromValue(1.0f), 2.0f);
  EXPECT_EQ(PitchRatioFromValue(9.0f), 2.0f);
  EXPECT_EQ(PitchRatioFromValue(-1.0f), 0.5f);
  EXPECT_EQ(PitchRatioFromValue(std::nanf("")), 1.0f);
}

TYPED_TEST(PitchEngineDelayTest, MixZeroIsTheInputDelayedByTheLatencySampleExact) {
  PitchEngine<TypeParam> engine;
  // Shifted by 300 cents, so that any trace of the wet path at mix 0 would break the exact
  // comparison.
  InitEngine(engine, PitchValueForCents(300), 0.0f, kRate, 512);
  ASSERT_EQ(engine.Latency(), 2342);
  std::vector<double> input = MakeNoise(12000, 5);
  // Rounds the input to the engine's sample type first; otherwise the float run would differ from
  // `input` by the rounding alone.
  for (auto& sample : input) sample = static_cast<double>(static_cast<TypeParam>(sample));
  const std::vector<double> out = RunEngine(engine, input, 300);
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(out[i], i < 2342 ? 0.0 : input[i - 2342]) << i;
}

TYPED_TEST(PitchEngineDelayTest, RatioOneShiftsByExactlyTheLatency) {
  for (double rate : {44100.0, 48000.0}) {
    PitchEngine<TypeParam> engine;
    InitEngine(engine, 0.5f, 1.0f, rate, 256);
    const int latency = engine.Latency();
    const std::vector<double> input = MakeNoise(20000, 8);
    const std::vector<double> out = RunEngine(engine, input, 256);
    // At mix 1 the signal takes the shifted path even at ratio 1, so the result is compared within
    // the rounding of the sample type and not bit for bit.
    const double tolerance = sizeof(TypeParam) == 4 ? 2e-6 : 1e-12;
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_NEAR(out[i], i < static_cast<size_t>(latency) ? 0.0 : input[i - latency], tolerance) << rate << " " << i;
    EXPECT_EQ(engine.Stretcher().StarvedCount(), 0);
  }
}

// (sine frequency in Hz, shift in cents)
class PitchAccuracyTest : public testing::TestWithParam<std::tuple<double, double>> {};

TEST_P(PitchAccuracyTest, SineLandsWithinOneCentOfTheTarget) {
  const struct {
    double frequency, cents;
  } shift{std::get<0>(GetParam()), std::get<1>(GetParam())};
  PitchEngine<float> engine;
  InitEngine(engine, PitchValueForCents(shift.cents), 1.0f, kRate, 512);
  // Measuring starts at 2342 + 4410 = 6752, after the latency and the onset. The 17640 samples
  // that follow are 400 ms, which still holds about 22 periods of the lowest tone, 110 Hz an
  // octave down.
  const size_t settled = static_cast<size_t>(engine.Latency()) + 4410;  // 100 ms into the signal
  const std::vector<double> out =
      RunEngine(engine, MakeSine(shift.frequency, kRate, static_cast<int>(settled) + 17640), 512);
  // For example 440 Hz shifted by 700 cents must land at 440 * 2^(700/1200), about 659.3 Hz.
  const double expected = shift.frequency * std::exp2(shift.cents / 1200.0);
  EXPECT_NEAR(Cents(MeasureFrequency(out, settled, out.size(), kRate), expected), 0.0, 1.0);
  EXPECT_EQ(engine.Stretcher().StarvedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SinesAndShifts, PitchAccuracyTest,
    testing::Combine(testing::Values(110.0, 440.0, 2000.0),
                     testing::Values(0.0, 100.0, -100.0, 700.0, -700.0, 1200.0, -1200.0)),
    [](const testing::TestParamInfo<std::tuple<double, double>>& info) {
      // GoogleTest allows no minus sign in a test name, so the direction is spelled out: -700
      // cents at 440 Hz becomes 440Hz_down700, and a shift of 0 becomes up0.
      const int cents = static_cast<int>(std::get<1>(info.param));
      return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz_" +
             (cents < 0 ? "down" + std::to_string(-cents) : "up" + std::to_string(cents));
    });

TEST(PitchEngine, OctaveUpSuppressesWhatWouldFoldAboveTheNewNyquist) {
  // A sweep over 12..21 kHz would land above 22.05 kHz one octave up.
  const int length = 30000;
  std::vector<double> sweep(length);
  double phase = 0.0;
  for (int i = 0; i < length; ++i) {
    const double frequency = 12000.0 + 9000.0 * i / length;
    // The phase is summed sample by sample because the frequency changes; computing sin(2 * pi * f
    // * t) from the current frequency would sweep faster than intended.
    phase += 2.0 * std::numbers::pi * frequency / kRate;
    sweep[static_cast<size_t>(i)] = 0.5 * std::sin(phase);
  }
  auto outputLevel = [&](const std::vector<double>& input) {
    PitchEngine<float> engine;
    InitEngine(engine, 1.0f, 1.0f, kRate, 512);
    const std::vector<double> out = RunEngine(engine, input, 512);
    // Skips the first 4000 output samples, which cover the latency of 2342 and the onset, so that
    // leading silence does not lower the level.
    return Rms(out, 4000, out.size()) / Rms(input, 0, input.size());
  };
  EXPECT_LT(outputLevel(sweep), 0.01);  // below -40 dB
  // A 3 kHz tone lands at 6 kHz and must come through, so an engine that was simply silent would
  // fail here.
  EXPECT_GT(outputLevel(MakeSine(3000.0, kRate, length)), 0.8);
}

TEST(PitchEngine, NeverStarvesAtTheExtremeRatiosWhateverTheBlockSize) {
  for (float pitch : {0.0f, 1.0f})
    for (int block : {1, 17, 512, 4096}) {
      PitchEngine<float> engine;
      InitEngine(engine, pitch, 1.0f, kRate, block);
      // The output is not looked at; only the starved count matters. The blocks range from single
      // samples to 4096, which is longer than the latency.
      RunEngine(engine, MakeNoise(30000, 2), block);
      EXPECT_EQ(engine.Stretcher().StarvedCount(), 0) << pitch << " " << block;
    }
}

TEST(PitchEngine, BlocksLongerThanAnnouncedRunInPieces) {
  const std::vector<double> input = MakeSine(330.0, kRate, 9000);
  PitchEngine<float> announced, oversized;
  InitEngine(announced, 0.6f, 0.7f, kRate, 64);
  InitEngine(oversized, 0.6f, 0.7f, kRate, 64);
  // Blocks of 1000 are no multiple of the announced 64, so pieces cannot all have that length (15
  // * 64 = 960 leaves 40). Equality shows that the result does not depend on where the stream is
  // cut.
  EXPECT_EQ(RunEngine(oversized, input, 1000), RunEngine(announced, input, 64));
}

TEST(PitchEngine, ProcessesInPlaceAndTreatsMissingInputAsSilence) {
  const std::vector<double> input = MakeNoise(6000, 4);
  PitchEngine<float> reference, inPlace;
  InitEngine(reference, 0.8f, 0.5f, kRate, 500);
  InitEngine(inPlace, 0.8f, 0.5f, kRate, 500);
  const std::vector<double> expected = RunEngine(reference, input, 500);
  std::vector<float> left(500), right(500);
  float* channels[2] = {left.data(), right.data()};
  for (size_t start = 0; start < input.size(); start += 500) {
    for (size_t j = 0; j < 500; ++j) left[j] = right[j] = static_cast<float>(input[start + j]);
    // Input and output are the same buffers, so the engine must have taken in the samples before
    // it overwrites them.
    inPlace.Process(channels, channels, 500);
    for (size_t j = 0; j < 500; ++j) ASSERT_EQ(left[j], static_cast<float>(expected[start + j]));
    ASSERT_EQ(left, right);
  }
  // Silence from a null block and from null channels alike.
  inPlace.Stop();
  const float* noChannels[2] = {nullptr, nullptr};
  for (int block = 0; block < 20; ++block) {
    // Odd blocks pass no channel array at all, even ones an array of null channels. The 10000
    // samples go well past the latency, so anything that Stop had left in the history would show
    // up.
    inPlace.Process(block % 2 ? nullptr : noChannels, channels, 500);
    for (size_t j = 0; j < 500; ++j) ASSERT_EQ(left[j], 0.0f);
  }
}

TEST(PitchEngine, StopRestartsTheShifterAsAfterInit) {
  const std::vector<double> first = MakeNoise(7000, 11), second = MakeSine(500.0, kRate, 9000);
  PitchEngine<double> used, fresh;
  InitEngine(used, 0.3f, 1.0f, kRate, 256);
  InitEngine(fresh, 0.3f, 1.0f, kRate, 256);
  // Leaves other material in the history, and ends in a short block of 88 samples, so Stop also
  // comes at an uneven position.
  RunEngine(used, first, 256);
  used.Stop();
  EXPECT_EQ(RunEngine(used, second, 256), RunEngine(fresh, second, 256));
}

TEST(PitchEngine, OfflineSearchSplicesAtLeastAsWellAsRealtime) {
  // Inharmonic partials with noise: the realtime search can miss the best offset.
  std::vector<double> input = MakeNoise(88200, 21, 0.05);
  for (double frequency : {173.0, 419.0, 1031.0, 2693.0}) {
    const std::vector<double> partial = MakeSine(frequency, kRate, 88200, 0.2);
    for (size_t i = 0; i < input.size(); ++i) input[i] += partial[i];
  }
  // Averages the match quality read after each of the 200 blocks. The engine lives across the
  // RunEngine calls, so the blocks form one continuous stream.
  auto meanQuality = [&](bool offline) {
    PitchEngine<float> engine;
    InitEngine(engine, PitchValueForCents(100), 1.0f, kRate, 441, offline);
    double sum = 0.0;
    int count = 0;
    std::vector<double> block(441);
    for (size_t start = 0; start + 441 <= input.size(); start += 441) {
      std::copy(input.begin() + static_cast<long>(start), input.begin() + static_cast<long>(start + 441), block.begin());
      RunEngine(engine, block, 441);
      sum += engine.Stretcher().MatchQuality();
      ++count;
    }
    return sum / count;
  };
  // Both runs get the same signal. Equal means pass, since the realtime search may also find the
  // best offsets.
  EXPECT_GE(meanQuality(true), meanQuality(false));
}

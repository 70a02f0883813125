/*
 * Checks the reverb engine without the effect around it: decay time, reflection delay, dry gain,
 * crossfades, silence, bad input and changes of block size. EngineRunner stands in for the effect
 * and keeps the call order the engine needs, which is configure, prepare the room, build it if
 * needed, apply it, and then process. Resume() applies a room at once and Change() fades to it.
 * Run() cuts a signal into blocks and returns the outputs, which the tests measure or compare with
 * values worked out from the room.
 */
#include "plugins/ambrel/dsp/reverb_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "plugins/ambrel/dsp/reverb_parameters.h"
#include "reverb_test_values.h"
#include "tests/plugins/host/lib/render.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

// Keeps the parameter values next to the engine, because each pass has to hand the same set to
// PrepareRoom() and ApplyRoom(), and because one change builds on those before it.
template <typename Sample>
class EngineRunner {
 public:
  EngineRunner(const ReverbValues& values, int inputs = 2, float rate = kRate, int block = kBlock)
      : engine_(std::make_unique<ReverbEngine<Sample>>()), values_(values), inputs_(inputs), rate_(rate) {
    Resume(block);
  }

  // As the effect resumes: configure, then describe, build and apply the room
  // without a crossfade.
  void Resume(int block) {
    block_ = block;
    // Must be read before Configure(), which may change it. The comparison below then forces a new
    // build when the number of inputs changed although the room's values did not.
    const int inputsBefore = engine_->InputCount();
    engine_->Configure(inputs_, block, rate_);
    if (engine_->PrepareRoom(values_.data(), rate_) || engine_->InputCount() != inputsBefore) {
      engine_->BuildTargetRoom();
    }
    // Called even when nothing was built, so that values which need no new room reach the engine
    // too.
    engine_->ApplyRoom(false, values_.data(), rate_);
  }

  // Changes values as the effect does during processing: prepare, build and
  // apply with a crossfade.
  void Change(std::initializer_list<std::pair<int, float>> changes) {
    for (const auto& [index, value] : changes) values_[index] = value;
    if (engine_->PrepareRoom(values_.data(), rate_)) engine_->BuildTargetRoom();
    engine_->ApplyRoom(true, values_.data(), rate_);
  }

  // Runs `input` (the same on every channel; empty means silence) through
  // the engine in blocks of `block` samples and answers the two outputs.
  std::vector<Sample> Run(const std::vector<Sample>& input, int frames, std::vector<Sample>* right = nullptr,
                          int block = 0) {
    // Zero stands for the configured block size. A larger value is allowed and tests calls longer
    // than the engine was configured for.
    if (block == 0) block = block_;
    std::vector<Sample> in(frames, Sample{0}), left(frames), r(frames);
    // A short input is followed by silence up to `frames`, and a longer one is cut there.
    std::copy(input.begin(), input.begin() + std::min<std::size_t>(input.size(), frames), in.begin());
    for (int done = 0; done < frames; done += block) {
      const int n = std::min(block, frames - done);
      const Sample* inputs[2] = {in.data() + done, in.data() + done};
      Sample* outputs[2] = {left.data() + done, r.data() + done};
      engine_->Process(inputs, outputs, n);
    }
    if (right != nullptr) *right = r;
    return left;
  }

  ReverbEngine<Sample>& Engine() { return *engine_; }

 private:
  std::unique_ptr<ReverbEngine<Sample>> engine_;
  ReverbValues values_;
  int inputs_;
  float rate_;
  int block_ = 0;
};

template <typename Sample>
std::vector<Sample> Impulse() {
  return {Sample{1}};
}

// The default seed makes repeated calls agree: a shorter noise is the beginning of a longer one.
std::vector<float> Noise(int frames, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  std::vector<float> noise(frames);
  for (float& x : noise) x = uniform(random);
  return noise;
}

// Reverberation time from a T30 fit (-5 to -35 dB) of the Schroeder decay
// curve of an impulse response.
double MeasureT30(const std::vector<float>& response, double rate) {
  // Summed from the end, so decay[i] is the energy still to come from sample i on, and decay[0] is
  // the total that serves as 0 dB.
  std::vector<double> decay(response.size());
  double energy = 0.0;
  for (std::size_t i = response.size(); i-- > 0;) {
    energy += static_cast<double>(response[i]) * response[i];
    decay[i] = energy;
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int count = 0;
  for (std::size_t i = 0; i < decay.size(); ++i) {
    const double level = 10.0 * std::log10(decay[i] / decay[0]);
    // Leaves out the early part, which depends on the first reflections, and the end, where the
    // cut-off response bends the curve.
    if (level > -5.0 || level < -35.0) continue;
    const double t = i / rate;
    sx += t;
    sy += level;
    sxx += t * t;
    sxy += t * level;
    ++count;
  }
  // Least-squares slope in dB per second. It is negative for a decay, so a slope of -25.86 gives
  // -60 / -25.86 = 2.32 s.
  const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
  return -60.0 / slope;
}

// The default program has its dry level off, so with the reflections off as well only the diffuse
// tail is left.
const ReverbValues kDiffuseOnly = ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}});

std::vector<float> Filtered(const std::vector<float>& signal, bool highPass, double corner) {
  OutputFilter filter;
  if (highPass) filter.DesignHighPass(corner, kRate); else filter.DesignLowPass(corner, kRate);
  std::vector<float> out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) out[i] = static_cast<float>(filter.Process(signal[i]));
  return out;
}

TEST(ReverbEngine, DiffuseTailDecaysInTheEstimatedTime) {
  // At a decay time of 2.32 s the curve reaches -35 dB after about 1.35 s. Three seconds therefore
  // cover the whole fit with room to spare.
  const int frames = static_cast<int>(3.0 * kRate);
  // With full damping every frequency decays alike, so the broadband T30
  // measures the network's decay time itself.
  EngineRunner<float> undamped(ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}, {kReverbDamping, 1.0f}}), 1);
  const RoomState& room = undamped.Engine().CurrentRoom();
  const double estimate = EstimateDecayTime(room.room.width, room.room.length, room.room.height, room.reflection);
  EXPECT_NEAR(estimate, 2.32, 0.01);
  EXPECT_NEAR(MeasureT30(undamped.Run(Impulse<float>(), frames), kRate), estimate, 0.1 * estimate);

  // The default program's damping keeps the low band at that time and
  // shortens the high band toward 0.4 of it.
  EngineRunner<float> damped(ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}}), 1);
  const std::vector<float> response = damped.Run(Impulse<float>(), frames);
  EXPECT_NEAR(MeasureT30(Filtered(response, false, 250.0), kRate), estimate, 0.1 * estimate);
  // High frequencies aiming at 0.4 of the time would need about 0.93 s. The limit of 0.6, about
  // 1.39 s, leaves a margin for the part of the band that decays more slowly.
  EXPECT_LT(MeasureT30(Filtered(response, true, 8000.0), kRate), 0.6 * estimate);
}

TEST(ReverbEngine, FirstReflectionArrivesAtTheGeometricDelay) {
  EngineRunner<float> runner(ProgramValues(0, {{kReverbDiffusionLevel, 0.0f}}), 1);
  const RoomState& room = runner.Engine().CurrentRoom();
  const RoomPoint& s = room.sources[0];
  const RoomPoint& m = room.microphones;
  const double distance = std::sqrt((s.x - m.x) * (s.x - m.x) + (s.y - m.y) * (s.y - m.y) + (s.z - m.z) * (s.z - m.z));
  // The delay is cut to whole samples, not rounded, and the comparison below allows no deviation.
  const int expected = static_cast<int>(distance / 343.0 * kRate);
  const std::vector<float> out = runner.Run(Impulse<float>(), 4096);
  int first = 0;
  while (first < 4096 && out[first] == 0.0f) ++first;
  EXPECT_EQ(first, expected);
}

TEST(ReverbEngine, DryAloneIsTheInputTimesTheLevelWithoutDelay) {
  EngineRunner<float> runner(ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}, {kReverbDiffusionLevel, 0.0f},
                                               {kReverbDryLevel, 1.0f}}));
  const std::vector<float> noise = Noise(3000);
  std::vector<float> right;
  const std::vector<float> left = runner.Run(noise, 3000, &right, 700);  // blocks longer than configured too
  // Full level is 12 dB, and 10^(12/20) = 10^0.6 = 3.981. The samples are compared exactly, so the
  // dry path may do no more than this one float multiplication.
  const float gain = static_cast<float>(std::pow(10.0, 0.6));
  EXPECT_NEAR(gain, 3.981f, 0.0005f);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(left[i], noise[i] * gain) << i;
    ASSERT_EQ(right[i], noise[i] * gain) << i;
  }
}

TEST(ReverbEngine, CrossfadeLengthFollowsWhatChanged) {
  struct Case {
    const char* what;
    int index;
    float value;
    int samples;
  };
  // The longest fade that applies wins: 300 ms or 13230 samples when a position moves, 200 ms or
  // 8820 when only the room's sound changes, and 5 ms or 220 (220.5 cut) for levels and filters.
  const Case cases[] = {
      {"microphones moved", kReverbMicX, 0.3f, 13230},
      {"source moved", kReverbSource2Y, 0.5f, 13230},
      {"room size (moves everyone with the walls)", kReverbRoomSize, 0.4f, 13230},
      {"room height", kReverbRoomHeight, 0.7f, 8820},
      {"wall reflection", kReverbWallReflection, 0.5f, 8820},
      {"mic angle", kReverbMicAngle, 0.6f, 8820},
      {"reflections level", kReverbReflectionsLevel, 0.7f, 220},
      {"high cut", kReverbHighCut, 0.5f, 220},
  };
  for (const Case& c : cases) {
    EngineRunner<float> runner(ProgramValues(0));
    runner.Run(Noise(kBlock), kBlock);
    runner.Change({{c.index, c.value}});
    EXPECT_EQ(runner.Engine().CrossfadeRemaining(), c.samples) << c.what;
    // Stops one sample short of the end, so the next single sample has to finish the fade. The
    // blocks of 1000 are longer than the configured 512, so the count must also hold across split
    // calls.
    runner.Run(Noise(c.samples - 1), c.samples - 1, nullptr, 1000);
    EXPECT_TRUE(runner.Engine().CrossfadeRunning()) << c.what;
    runner.Run(Noise(1), 1);
    EXPECT_FALSE(runner.Engine().CrossfadeRunning()) << c.what;
  }
  // A change of a tail setting alone needs no new room.
  EngineRunner<float> runner(ProgramValues(0));
  runner.Change({{kReverbDiffusionLevel, 0.5f}});
  EXPECT_FALSE(runner.Engine().CrossfadeRunning());
}

TEST(ReverbEngine, DryPartDoesNotChangeDuringACrossfade) {
  const ReverbValues dryOnly = ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}, {kReverbDiffusionLevel, 0.0f},
                                                 {kReverbDryLevel, 0.9f}});
  EngineRunner<double> runner(dryOnly);
  const std::vector<double> one = runner.Run({1.0}, 1);
  // The gain is measured, not computed. The ideal 6 dB is met only to within 1e-6, while the
  // samples below are held to 1e-12 of the measured gain.
  const double gain = one[0];
  EXPECT_NEAR(gain, std::pow(10.0, 6.0 / 20.0), 1e-6);
  runner.Change({{kReverbMicX, 0.2f}});
  ASSERT_TRUE(runner.Engine().CrossfadeRunning());
  const std::vector<float> noise = Noise(2000);
  const std::vector<double> in(noise.begin(), noise.end());
  // All 2000 samples lie inside the fade of 13230, so a dip or a bump in the sum of the old and
  // the new room would show.
  const std::vector<double> out = runner.Run(in, 2000);
  for (int i = 0; i < 2000; ++i) ASSERT_NEAR(out[i], in[i] * gain, 1e-12) << i;
}

TEST(ReverbEngine, SilenceEndsInExactZerosAndIdleWork) {
  const float rate = 22050.0f;
  EngineRunner<float> runner(ProgramValues(0), 2, rate);
  runner.Run(Noise(2205), 2205);
  const double decay = 2.32;
  // Comes to about 9.46 s, some 208,600 samples at this low rate: three decay times with 2.5 s on
  // top. Only the last 512 samples have to be exact zeros.
  const int frames = static_cast<int>((2.0 + 3.0 * decay + 0.5) * rate);
  std::vector<float> right;
  const std::vector<float> left = runner.Run({}, frames, &right);
  const int lastBlock = frames - kBlock;
  for (int i = lastBlock; i < frames; ++i) {
    ASSERT_EQ(left[i], 0.0f) << i;
    ASSERT_EQ(right[i], 0.0f) << i;
  }
  // Zeros at the output are not enough: the tail, the input line and the filters must each have
  // noticed the silence, since that is what lets them stop working.
  EXPECT_TRUE(runner.Engine().Tail().Idle());
  EXPECT_TRUE(runner.Engine().Line(0).FullySilent());
  EXPECT_FALSE(runner.Engine().CurrentRoom().filtersActive);
}

TEST(ReverbEngine, FloatAndDoubleEnginesAgree) {
  const std::vector<float> noise = Noise(4410);
  EngineRunner<float> single(ProgramValues(0));
  EngineRunner<double> twice(ProgramValues(0));
  const int frames = 22050;
  std::vector<float> singleRight;
  std::vector<double> doubleRight;
  const std::vector<float> singleLeft = single.Run(noise, frames, &singleRight);
  const std::vector<double> doubleLeft = twice.Run(std::vector<double>(noise.begin(), noise.end()), frames, &doubleRight);
  double peak = 0.0, error = 0.0;
  for (int i = 0; i < frames; ++i) {
    peak = std::max(peak, std::abs(doubleLeft[i]));
    error = std::max({error, std::abs(singleLeft[i] - doubleLeft[i]), std::abs(singleRight[i] - doubleRight[i])});
  }
  EXPECT_GT(peak, 0.01);
  // The bound is relative to the peak, 1e-4 or -80 dB, so it does not depend on the program's
  // level.
  EXPECT_LT(error, 1e-4 * peak);
}

TEST(ReverbEngine, WidthZeroGivesIdenticalChannels) {
  EngineRunner<float> runner(ProgramValues(0, {{kReverbReflectionsLevel, 0.0f}, {kReverbStereoWidth, 0.0f}}));
  std::vector<float> right;
  const std::vector<float> left = runner.Run(Noise(1000), 8000, &right);
  EXPECT_EQ(left, right);
  // Guards against two silent channels passing as equal. The noise ended 7000 samples earlier, so
  // the tail must still be sounding.
  EXPECT_NE(left[7999], 0.0f);
}

TEST(ReverbEngine, NullInputsAreSilence) {
  EngineRunner<float> runner(kDiffuseOnly);
  // Filled with ones, so a call that returns without writing would be noticed. Both a missing
  // array and an array of null channels have to work.
  std::vector<float> left(kBlock, 1.0f), right(kBlock, 1.0f);
  float* outputs[2] = {left.data(), right.data()};
  runner.Engine().Process(nullptr, outputs, kBlock);
  EXPECT_EQ(left, std::vector<float>(kBlock, 0.0f));
  const float* inputs[2] = {nullptr, nullptr};
  runner.Engine().Process(inputs, outputs, kBlock);
  EXPECT_EQ(right, std::vector<float>(kBlock, 0.0f));
}

TEST(ReverbEngine, NonFiniteInputDoesNotPoisonTheTail) {
  EngineRunner<float> runner(kDiffuseOnly);
  std::vector<float> burst = Noise(kBlock);
  // In a network with feedback a single NaN would circulate for good, so the check covers the
  // blocks after the burst.
  burst[10] = std::nanf("");
  burst[11] = INFINITY;
  runner.Run(burst, kBlock);
  const std::vector<float> later = runner.Run(Noise(kBlock), 8 * kBlock);
  for (float x : later) ASSERT_TRUE(std::isfinite(x));
}

}  // namespace

namespace {

TEST(ReverbEngine, ImpossibleRatesAndBlockSizesStayInBounds) {
  struct Case {
    float rate;
    int block;
  };
  for (const Case c : {Case{0.0f, 512}, Case{std::nanf(""), 64}, Case{44100.0f, 1 << 20}, Case{-1.0f, 0}}) {
    EngineRunner<float> runner(ProgramValues(31, {{kReverbThreshold, 0.0f}, {kReverbDryLevel, 0.5f}}), 2, c.rate,
                               std::max(c.block, 1));
    // One call of 30000 frames, far more than most of these cases configure. The output only has
    // to stay finite, since no particular sound is defined for such rates.
    const std::vector<float> out = runner.Run(Noise(30000), 30000, nullptr, 30000);
    for (float x : out) ASSERT_TRUE(std::isfinite(x)) << c.rate << " Hz, block " << c.block;
  }
}

}  // namespace

namespace {

// Answers 0 when no source has a tap.
int LatestTap(const RoomState& room) {
  int latest = 0;
  for (int s = 0; s < room.sourceCount; ++s) {
    for (int t = 0; t < room.taps[s].TapCount(); ++t) latest = std::max(latest, room.taps[s].TapDelay(t));
  }
  return latest;
}

TEST(ReverbEngine, TapsFitTheLineWheneverTheBlockSizeChanges) {
  for (const float rate : {44100.0f, 96000.0f}) {
    EngineRunner<float> runner(LongRoomValues(), 2, rate, kBlockSizeChanges[0]);
    // Read once and used for every block size below, so the test relies on the line keeping its
    // length across resumes.
    const int length = runner.Engine().Line(0).Length();
    // The scenario holds taps that a block of 8192 samples may not use.
    ASSERT_GE(LatestTap(runner.Engine().CurrentRoom()), length - 8192) << rate;
    for (const int block : kBlockSizeChanges) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, block " << block);
      runner.Resume(block);
      // A tap must stay more than a block away from the line's end, so a larger block leaves room
      // for fewer late taps.
      EXPECT_LT(LatestTap(runner.Engine().CurrentRoom()), length - block);
      // Sound in a block that wraps round the bottom of the line, so that a
      // tap beyond the limit reads past the line's end.
      runner.Run({}, (runner.Engine().Line(0).WritePosition() - (block - 1) + length) % length);
      // The silent run has brought the write position, which counts down, to block - 1. From
      // position 1000 with a block of 512 that takes 489 samples. Adding the length keeps the
      // count from going negative when the position is below block - 1.
      runner.Run(Noise(block), block);
    }
  }
}

TEST(ReverbEngine, AResumeKeepsTheTailLineDelaysOfTheLastSetup) {
  EngineRunner<float> runner(ProgramValues(0));
  const TailNetwork<float>& tail = runner.Engine().Tail();
  // Copied before the resume, because `tail` refers to the live network and would show the new
  // delays afterwards.
  const double shortest = tail.ShortestDelay();
  int lengths[kTailLineCount];
  for (int n = 0; n < kTailLineCount; ++n) lengths[n] = tail.LineLength(n);
  // The first setup had no line delays to go by.
  const RoomState& room = runner.Engine().CurrentRoom();
  EXPECT_EQ(runner.Engine().CurrentTailDelay(), room.reflectionEnd);
  ASSERT_GT(room.reflectionEnd, static_cast<int>(shortest));

  runner.Run(Noise(kBlock), kBlock);
  runner.Resume(kBlock);
  EXPECT_EQ(tail.ShortestDelay(), shortest);
  for (int n = 0; n < kTailLineCount; ++n) EXPECT_EQ(tail.LineLength(n), lengths[n]) << n;
  // On a resume the known line delays count toward the wait: the shortest one already holds the
  // tail back, so only the rest is added. The assertion above makes sure that this rest is
  // positive.
  EXPECT_EQ(runner.Engine().CurrentTailDelay(), room.reflectionEnd - static_cast<int>(shortest));
}

}  // namespace

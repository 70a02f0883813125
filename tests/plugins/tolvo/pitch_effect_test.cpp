/*
 * Drives the complete effect through its VST2 entry point, as a host would, and checks identity,
 * parameters, reported latency and sound. The fixture creates a plugin with default host answers
 * for each test, and a test that needs other answers calls Create again. Sound tests start the
 * plugin at a rate, block size and precision, then pass signals through Render. The plugin keeps
 * its history between Render calls, so one signal can be cut into slices with a parameter change
 * between them.
 */
#include "plugins/tolvo/effect/pitch_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plugins/base/effect_entry.h"
#include "tests/plugins/host/expect_resumes.h"
#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/render.h"
#include "tests/plugins/tolvo/engine_runner.h"
#include "tests/plugins/tolvo/signal_tools.h"

namespace {

// A plain function, so that its address can be handed to HostedPlugin::Create as the plugin's
// entry point.
AEffect* VSTCALLBACK TolvoEntry(audioMasterCallback host) { return StartEffect<PitchEffect>(host); }

class PitchEffectTest : public testing::Test {
 protected:
  // Replaces the plugin that SetUp made. The old one is destroyed only after the new one has been
  // created, and pointers from an earlier Record() call must not be used afterwards.
  void Create(const HostAnswers& answers = {}) { plugin = HostedPlugin::Create(&TolvoEntry, answers); }
  void SetUp() override { Create(); }
  AEffect* Record() { return plugin->Effect(); }

  // Channel 0 of the output for a mono input, in blocks of `block`.
  std::vector<double> Render(const std::vector<double>& input, int block, bool doublePrecision = false) {
    AudioClip clip;
    clip.channels = {input};
    return RenderClip(*plugin, clip, {block, doublePrecision, false}).channels[0];
  }
  // Noise rounded to single precision, so that a float path can carry it exactly.
  static std::vector<double> Noise(int length, uint32_t seed) {
    std::vector<double> signal = MakeNoise(length, seed);
    for (double& sample : signal) sample = static_cast<float>(sample);
    return signal;
  }
  // Copies the half-open range [begin, end), so neighbouring slices share no sample. It needs
  // begin <= end <= signal.size().
  static std::vector<double> Slice(const std::vector<double>& signal, size_t begin, size_t end) {
    return {signal.begin() + static_cast<long>(begin), signal.begin() + static_cast<long>(end)};
  }

  std::unique_ptr<HostedPlugin> plugin;
};

}  // namespace

TEST_F(PitchEffectTest, HasTheTolvoIdentityAndDefaults) {
  EXPECT_EQ(Record()->uniqueID, 0x744f6c01);
  EXPECT_EQ(Record()->version, 1000);
  EXPECT_EQ(Record()->numPrograms, 1);
  EXPECT_EQ(Record()->numParams, 2);
  EXPECT_EQ(Record()->numInputs, 2);
  EXPECT_EQ(Record()->numOutputs, 2);
  EXPECT_EQ(Record()->initialDelay, 2342);  // already right for the default rate
  EXPECT_EQ(plugin->Text(effGetEffectName), "Tolvo");
  EXPECT_EQ(plugin->Text(effGetProductString), "Morbrix Tolvo");
  EXPECT_EQ(plugin->Text(effGetVendorString), "Morbrix");
  EXPECT_EQ(plugin->Text(effGetProgramName), "Default");
  // Pitch 0.5 is the centre of the range, no shift, and mix 1.0 is the shifted signal alone.
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);
  EXPECT_EQ(plugin->GetParameter(1), 1.0f);
}

struct TextCase {
  VstInt32 index;
  float value;
  const char *name, *label, *display;
};

class PitchEffectTextTest : public PitchEffectTest, public testing::WithParamInterface<TextCase> {};

TEST_P(PitchEffectTextTest, NamesLabelsAndDisplays) {
  const TextCase& expected = GetParam();
  plugin->SetParameter(expected.index, expected.value);
  EXPECT_EQ(plugin->Text(effGetParamName, expected.index), expected.name);
  EXPECT_EQ(plugin->Text(effGetParamLabel, expected.index), expected.label);
  EXPECT_EQ(plugin->Text(effGetParamDisplay, expected.index), expected.display);
}

// The pitch display is (value - 0.5) * 2400 cents, so 0.75 gives +600. 0.5001 is 0.24 cents: the
// number rounds to 0 but keeps its plus sign, while exactly 0.5 shows none. Mix 0.257 is 25.7 %,
// rounded to 26.
INSTANTIATE_TEST_SUITE_P(Values, PitchEffectTextTest,
                         testing::Values(TextCase{0, 0.75f, "Pitch", "cents", "+600"},
                                         TextCase{0, 0.0f, "Pitch", "cents", "-1200"},
                                         TextCase{0, 0.5f, "Pitch", "cents", "0"},
                                         TextCase{0, 0.5001f, "Pitch", "cents", "+0"},
                                         TextCase{1, 0.257f, "Mix", "%", "26"},
                                         TextCase{2, 0.3f, "", "", ""}));

TEST_F(PitchEffectTest, KeepsParametersWithinTheirRange) {
  plugin->SetParameter(0, 7.0f);
  EXPECT_EQ(plugin->GetParameter(0), 1.0f);
  // NaN becomes 0, the lower end of the range, and not the mix default of 1.
  plugin->SetParameter(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(plugin->GetParameter(1), 0.0f);
  plugin->SetParameter(0, -3.0f);
  EXPECT_EQ(plugin->GetParameter(0), 0.0f);
  plugin->SetParameter(2, 0.5f);  // no such parameter
  EXPECT_EQ(plugin->GetParameter(2), 0.0f);
}

// One change of sample rate between two resumes. ioChangedCalls is the total over both resumes,
// not only the second.
struct LatencyCase {
  bool acceptsIoChanges;
  float firstRate, secondRate;
  VstInt32 secondLatency;
  int ioChangedCalls;
};

class PitchEffectLatencyTest : public PitchEffectTest, public testing::WithParamInterface<LatencyCase> {};

TEST_P(PitchEffectLatencyTest, IsPublishedAtResumeAndAnnouncedWhenItChanges) {
  const LatencyCase& expected = GetParam();
  HostAnswers answers;
  answers.acceptIOChanges = expected.acceptsIoChanges;
  Create(answers);
  plugin->Start(expected.firstRate, 512, false);
  plugin->Stop();
  // The rate changes while the effect is suspended; the new latency is read after the resume that
  // follows.
  plugin->Dispatch(effSetSampleRate, 0, 0, nullptr, expected.secondRate);
  plugin->Dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(Record()->initialDelay, expected.secondLatency);
  EXPECT_EQ(plugin->IoChangedCalls(), expected.ioChangedCalls);
}

// The record starts out with 2342, the latency at 44100 Hz. Starting at 48000 Hz and going back
// therefore changes it twice, and starting at 44100 Hz changes it only on the second resume. A
// host that does not accept the change gets no call, but the record is still updated.
INSTANTIATE_TEST_SUITE_P(Rates, PitchEffectLatencyTest,
                         testing::Values(LatencyCase{true, 44100, 48000, 2547, 1},
                                         LatencyCase{true, 44100, 44100, 2342, 0},
                                         LatencyCase{true, 48000, 44100, 2342, 2},
                                         LatencyCase{false, 44100, 48000, 2547, 0}));

TEST_F(PitchEffectTest, MixChangeWhileProcessingReachesTheDryPathAfterTheRamp) {
  plugin->Start(44100, 256, false);
  // A real shift makes the wet signal differ from the dry one, so the checks below can tell them
  // apart.
  plugin->SetParameter(0, 0.8f);
  const std::vector<double> input = Noise(256 * 40, 3);
  const size_t half = 256 * 20;
  Render(Slice(input, 0, half), 256);
  plugin->SetParameter(1, 0.0f);  // applied at the start of the next block
  const std::vector<double> out = Render(Slice(input, half, input.size()), 256);
  // The ramp lasts 441 samples, 10 ms at 44100 Hz. From then on the output must equal the delayed
  // input exactly, which works because Noise holds only single-precision values. The first sample
  // checked is input[5120 + 441 - 2342] = input[3219], which was fed in by the first Render.
  for (size_t i = 441; i < out.size(); ++i) ASSERT_EQ(out[i], input[half + i - 2342]) << i;
  EXPECT_NE(out[0], input[half - 2342]);  // the ramp starts from the shifted signal
}

TEST_F(PitchEffectTest, MixFadeCutByStopProcessCarriesOnAfterwards) {
  plugin->Start(44100, 256, false);
  const std::vector<double> input = Noise(256 * 30, 6);
  Render(Slice(input, 0, 256 * 10), 256);
  plugin->SetParameter(1, 0.0f);
  // One block runs 256 of the 441 ramp samples, so the stop falls inside the fade.
  Render(Slice(input, 256 * 10, 256 * 11), 256);
  plugin->Dispatch(effStopProcess);  // the fade is half way
  plugin->Dispatch(effStartProcess);
  const size_t restart = 256 * 11;
  // The check starts a whole ramp length after the restart, so it leaves open how the rest of the
  // fade is spread over those samples. What it requires is that the mix has arrived at 0 by then;
  // a fade frozen by the stop would fail once the input comes through at index 2342.
  const std::vector<double> out = Render(Slice(input, restart, input.size()), 256);
  // Stopping cleared the history, so the dry path starts again from silence.
  for (size_t i = 441; i < out.size(); ++i) ASSERT_EQ(out[i], i < 2342 ? 0.0 : input[restart + i - 2342]) << i;
}

TEST_F(PitchEffectTest, OfflineLevelSelectsTheExhaustiveSearch) {
  HostAnswers answers;
  // The process level must be in the answers before Create, since the host is built from them.
  answers.processLevel = kVstProcessLevelOffline;
  Create(answers);
  plugin->SetParameter(0, 0.55f);
  plugin->Start(44100, 512, false);
  std::vector<double> input = MakeNoise(512 * 30, 9, 0.1);
  const std::vector<double> tone = MakeSine(311.0, 44100, 512 * 30, 0.4);
  // Rounded to float, so that the plugin and the bare engines below work on identical samples.
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(input[i] + tone[i]);
  const std::vector<double> out = Render(input, 512);
  for (bool offline : {true, false}) {
    PitchEngine<float> engine;
    InitEngine(engine, 0.55f, 1.0f, 44100, 512, offline);
    // The output has to match the offline engine sample for sample and also differ from the
    // realtime one. The second half shows that the signal really makes the two searches choose
    // differently; without it a match would prove nothing.
    EXPECT_EQ(out == RunEngine(engine, input, 512), offline);
  }
}

TEST_F(PitchEffectTest, IsSilentWithoutAnEngineOfTheHostsPrecision) {
  const std::vector<double> input(64, 0.5);
  // SetUp creates the plugin but does not start it, so a block can arrive here before the first
  // resume.
  EXPECT_EQ(Render(input, 64, true), std::vector<double>(64, 0.0));  // before any resume
  plugin->Start(44100, 64, false);
  EXPECT_EQ(Render(input, 64, true), std::vector<double>(64, 0.0));  // only a float engine exists
}

TEST_F(PitchEffectTest, DoublePrecisionBlocksLongerThanAnnouncedAreSafe) {
  plugin->Start(48000, 32, true);
  EXPECT_EQ(Record()->initialDelay, 2547);
  plugin->SetParameter(1, 0.0f);
  std::vector<double> left(3000), right(3000);
  for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = std::sin(0.01 * static_cast<double>(i));
  const std::vector<double> input = left;
  double* channels[2] = {left.data(), right.data()};
  plugin->Process(channels, channels, 3000);  // in place, 3000 > 32
  for (size_t i = 2547 + 480; i < left.size(); ++i) ASSERT_EQ(left[i], input[i - 2547]) << i;
}

// Suspended and resumed at another block size, the pitch shifter sounds as
// one that has only ever run at that size.
TEST_F(PitchEffectTest, BlockSizeChangesBetweenResumesSoundAsIfNew) {
  // Builds a new plugin on each call, with both parameters set before it is first resumed. Mix 0.6
  // lets the dry and the shifted path both be heard.
  const auto create = [] {
    auto pitch = HostedPlugin::Create(&TolvoEntry);
    pitch->SetParameter(0, 0.75f);
    pitch->SetParameter(1, 0.6f);
    return pitch;
  };
  for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
    AudioClip input;
    input.sampleRate = rate;
    // The two channels get different noise, so output that mixed them up would not compare equal.
    input.channels = {Noise(8192 + 500, 4), Noise(8192 + 500, 5)};
    for (const bool doublePrecision : {false, true}) ExpectResumesSoundAsIfNew(create, rate, input, doublePrecision);
  }
}

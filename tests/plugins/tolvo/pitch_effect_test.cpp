#include "plugins/tolvo/effect/pitch_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/plugins/tolvo/engine_runner.h"
#include "tests/plugins/tolvo/pitch_host.h"
#include "tests/plugins/tolvo/signal_tools.h"

namespace {

class PitchEffectTest : public testing::Test {
 protected:
  PitchEffectTest() {
    PitchHost::Current() = &host;
    effect = std::make_unique<PitchEffect>(&PitchHost::Callback);
    record = effect->getAeffect();
  }
  ~PitchEffectTest() override { PitchHost::Current() = nullptr; }

  std::string Text(VstInt32 opcode, VstInt32 index) {
    char text[256] = "unchanged";
    record->dispatcher(record, opcode, index, 0, text, 0.0f);
    return text;
  }
  std::vector<float> Noise(int length, uint32_t seed) {
    std::vector<float> signal;
    for (double sample : MakeNoise(length, seed)) signal.push_back(static_cast<float>(sample));
    return signal;
  }

  PitchHost host;
  std::unique_ptr<PitchEffect> effect;
  AEffect* record = nullptr;
};

}  // namespace

TEST_F(PitchEffectTest, HasTheTolvoIdentityAndDefaults) {
  EXPECT_EQ(record->magic, kEffectMagic);
  EXPECT_EQ(record->uniqueID, 0x744f6c01);
  EXPECT_EQ(record->version, 1000);
  EXPECT_EQ(record->numPrograms, 1);
  EXPECT_EQ(record->numParams, 2);
  EXPECT_EQ(record->numInputs, 2);
  EXPECT_EQ(record->numOutputs, 2);
  EXPECT_EQ(record->initialDelay, 2342);  // already right for the default rate
  EXPECT_EQ(Text(effGetEffectName, 0), "Tolvo");
  EXPECT_EQ(Text(effGetProductString, 0), "Morbrix Tolvo");
  EXPECT_EQ(Text(effGetVendorString, 0), "Morbrix");
  EXPECT_EQ(Text(effGetProgramName, 0), "Default");
  EXPECT_EQ(record->getParameter(record, 0), 0.5f);
  EXPECT_EQ(record->getParameter(record, 1), 1.0f);
}

struct TextCase {
  VstInt32 index;
  float value;
  const char *name, *label, *display;
};

class PitchEffectTextTest : public PitchEffectTest, public testing::WithParamInterface<TextCase> {};

TEST_P(PitchEffectTextTest, NamesLabelsAndDisplays) {
  const TextCase& expected = GetParam();
  record->setParameter(record, expected.index, expected.value);
  EXPECT_EQ(Text(effGetParamName, expected.index), expected.name);
  EXPECT_EQ(Text(effGetParamLabel, expected.index), expected.label);
  EXPECT_EQ(Text(effGetParamDisplay, expected.index), expected.display);
}

INSTANTIATE_TEST_SUITE_P(Values, PitchEffectTextTest,
                         testing::Values(TextCase{0, 0.75f, "Pitch", "cents", "+600"},
                                         TextCase{0, 0.0f, "Pitch", "cents", "-1200"},
                                         TextCase{0, 0.5f, "Pitch", "cents", "0"},
                                         TextCase{0, 0.5001f, "Pitch", "cents", "+0"},
                                         TextCase{1, 0.257f, "Mix", "%", "26"},
                                         TextCase{2, 0.3f, "", "", ""}));

TEST_F(PitchEffectTest, KeepsParametersWithinTheirRange) {
  record->setParameter(record, 0, 7.0f);
  EXPECT_EQ(record->getParameter(record, 0), 1.0f);
  record->setParameter(record, 1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(record->getParameter(record, 1), 0.0f);
  record->setParameter(record, 0, -3.0f);
  EXPECT_EQ(record->getParameter(record, 0), 0.0f);
  record->setParameter(record, 2, 0.5f);  // no such parameter
  EXPECT_EQ(record->getParameter(record, 2), 0.0f);
}

struct LatencyCase {
  bool acceptsIoChanges;
  float firstRate, secondRate;
  VstInt32 secondLatency;
  int ioChangedCalls;
};

class PitchEffectLatencyTest : public PitchEffectTest, public testing::WithParamInterface<LatencyCase> {};

TEST_P(PitchEffectLatencyTest, IsPublishedAtResumeAndAnnouncedWhenItChanges) {
  const LatencyCase& expected = GetParam();
  host.acceptsIoChanges = expected.acceptsIoChanges;
  OpenAndResume(record, expected.firstRate, 512);
  record->dispatcher(record, effMainsChanged, 0, 0, nullptr, 0.0f);
  record->dispatcher(record, effSetSampleRate, 0, 0, nullptr, expected.secondRate);
  record->dispatcher(record, effMainsChanged, 0, 1, nullptr, 0.0f);
  EXPECT_EQ(record->initialDelay, expected.secondLatency);
  EXPECT_EQ(host.ioChangedCalls, expected.ioChangedCalls);
}

INSTANTIATE_TEST_SUITE_P(Rates, PitchEffectLatencyTest,
                         testing::Values(LatencyCase{true, 44100, 48000, 2547, 1},
                                         LatencyCase{true, 44100, 44100, 2342, 0},
                                         LatencyCase{true, 48000, 44100, 2342, 2},
                                         LatencyCase{false, 44100, 48000, 2547, 0}));

TEST_F(PitchEffectTest, MixChangeWhileProcessingReachesTheDryPathAfterTheRamp) {
  OpenAndResume(record, 44100, 256);
  record->setParameter(record, 0, 0.8f);
  const std::vector<float> input = Noise(256 * 40, 3);
  const size_t half = 256 * 20;
  ProcessThroughRecord(record, std::vector<float>(input.begin(), input.begin() + half), 256);
  record->setParameter(record, 1, 0.0f);  // applied at the start of the next block
  const std::vector<float> out = ProcessThroughRecord(record, std::vector<float>(input.begin() + half, input.end()), 256);
  for (size_t i = 441; i < out.size(); ++i) ASSERT_EQ(out[i], input[half + i - 2342]) << i;
  EXPECT_NE(out[0], input[half - 2342]);  // the ramp starts from the shifted signal
}

TEST_F(PitchEffectTest, MixFadeCutByStopProcessCarriesOnAfterwards) {
  OpenAndResume(record, 44100, 256);
  const std::vector<float> input = Noise(256 * 30, 6);
  ProcessThroughRecord(record, std::vector<float>(input.begin(), input.begin() + 256 * 10), 256);
  record->setParameter(record, 1, 0.0f);
  ProcessThroughRecord(record, std::vector<float>(input.begin() + 256 * 10, input.begin() + 256 * 11), 256);
  record->dispatcher(record, effStopProcess, 0, 0, nullptr, 0.0f);  // the fade is half way
  record->dispatcher(record, effStartProcess, 0, 0, nullptr, 0.0f);
  const size_t restart = 256 * 11;
  const std::vector<float> out = ProcessThroughRecord(record, std::vector<float>(input.begin() + restart, input.end()), 256);
  // Stopping cleared the history, so the dry path starts again from silence.
  for (size_t i = 441; i < out.size(); ++i) ASSERT_EQ(out[i], i < 2342 ? 0.0f : input[restart + i - 2342]) << i;
}

TEST_F(PitchEffectTest, OfflineLevelSelectsTheExhaustiveSearch) {
  host.processLevel = kVstProcessLevelOffline;
  OpenAndResume(record, 44100, 512);
  record->setParameter(record, 0, 0.55f);
  std::vector<double> signal = MakeNoise(512 * 30, 9, 0.1);
  const std::vector<double> tone = MakeSine(311.0, 44100, 512 * 30, 0.4);
  for (size_t i = 0; i < signal.size(); ++i) signal[i] += tone[i];
  std::vector<float> input(signal.begin(), signal.end());
  const std::vector<float> out = ProcessThroughRecord(record, input, 512);
  for (bool offline : {true, false}) {
    PitchEngine<float> engine;
    InitEngine(engine, 0.55f, 1.0f, 44100, 512, offline);
    std::vector<double> asFloat(input.begin(), input.end());
    const std::vector<double> expected = RunEngine(engine, asFloat, 512);
    bool same = true;
    for (size_t i = 0; i < out.size(); ++i) same = same && out[i] == static_cast<float>(expected[i]);
    EXPECT_EQ(same, offline);
  }
}

TEST_F(PitchEffectTest, IsSilentWithoutAnEngineOfTheHostsPrecision) {
  std::vector<double> left(64, 0.5), right(64, 0.5);
  double* channels[2] = {left.data(), right.data()};
  record->processDoubleReplacing(record, channels, channels, 64);  // before any resume
  EXPECT_EQ(left[10], 0.0);
  OpenAndResume(record, 44100, 64, /*doublePrecision=*/false);
  left.assign(64, 0.5);
  record->processDoubleReplacing(record, channels, channels, 64);  // the float engine exists
  EXPECT_EQ(left[63], 0.0);
  EXPECT_EQ(right[0], 0.0);
}

TEST_F(PitchEffectTest, DoublePrecisionBlocksLongerThanAnnouncedAreSafe) {
  OpenAndResume(record, 48000, 32, /*doublePrecision=*/true);
  EXPECT_EQ(record->initialDelay, 2547);
  record->setParameter(record, 1, 0.0f);
  std::vector<double> left(3000), right(3000);
  for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = std::sin(0.01 * static_cast<double>(i));
  const std::vector<double> input = left;
  double* channels[2] = {left.data(), right.data()};
  record->processDoubleReplacing(record, channels, channels, 3000);  // in place, 3000 > 32
  for (size_t i = 2547 + 480; i < left.size(); ++i) ASSERT_EQ(left[i], input[i - 2547]) << i;
}

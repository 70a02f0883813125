/*
 * Drives the reverb effect the way a host does, through its dispatcher record, its parameter
 * setter and its processing entries. The fixture owns one effect whose host callback answers from
 * static variables, and these decide whether a new room is computed by the worker thread or
 * inline. Rate and block size are set first, then the effect is switched on, and parameter changes
 * show up in the blocks processed after them. The tests at the end use the shared plug-in host
 * instead and compare whole renders.
 */
#include "plugins/ambrel/effect/reverb_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "plugins/base/effect_entry.h"
#include "reverb_test_values.h"
#include "tests/plugins/host/expect_resumes.h"
#include "tests/plugins/host/lib/render.h"

namespace {

// A host that answers the version, the process level and whether it takes
// I/O changes.
struct ReverbHost {
  // Static because the callback is a plain function without a context of its own. The value
  // outlives a test, so SetUp puts it back to realtime before it creates the next effect.
  static inline VstIntPtr processLevel = kVstProcessLevelRealtime;
  static inline VstIntPtr acceptsIoChanges = 1;

  static VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
    switch (opcode) {
      case audioMasterVersion: return 2400;
      case audioMasterGetCurrentProcessLevel: return processLevel;
      case audioMasterCanDo: return std::string(static_cast<const char*>(ptr)) == "acceptIOChanges" ? acceptsIoChanges : 0;
      default: return 0;
    }
  }
};

class ReverbEffectTest : public ::testing::Test {
 protected:
  static constexpr int kBlock = 256;

  void SetUp() override {
    ReverbHost::processLevel = kVstProcessLevelRealtime;
    // The fixture never deletes the effect: effClose ends its life. A test that closes the effect
    // itself must therefore clear effect_, or TearDown would dispatch through a dead pointer.
    effect_ = new ReverbEffect(&ReverbHost::Callback);
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    Dispatch(effSetBlockSize, 0, kBlock);
  }

  void TearDown() override {
    if (effect_ != nullptr) Dispatch(effClose);
  }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    AEffect* record = effect_->getAeffect();
    return record->dispatcher(record, opcode, index, value, ptr, opt);
  }

  // Each call starts with a fresh impulse of 0.5. The output vectors keep their old contents when
  // the size stays the same, so a silent result has to be written by the effect.
  void Block(int frames = kBlock) {
    input_.assign(frames, 0.0f);
    input_[0] = 0.5f;
    left_.resize(frames);
    right_.resize(frames);
    float* inputs[2] = {input_.data(), input_.data()};
    float* outputs[2] = {left_.data(), right_.data()};
    AEffect* record = effect_->getAeffect();
    record->processReplacing(record, inputs, outputs, frames);
  }

  // Processes blocks until the worker has delivered its room (a few seconds
  // at most, though a room takes milliseconds).
  int BlocksUntilTheWorkerIsDone() {
    // Sleeping alone would not end the wait, since the finished room is taken over inside a
    // processing call. The limit on the count stops the loop if the worker never delivers, so the
    // caller has to check WaitingForWorker() afterwards.
    int blocks = 0;
    while (effect_->WaitingForWorker() && blocks < 100000) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      Block();
      ++blocks;
    }
    return blocks;
  }

  const ReverbEngine<float>& Engine() const { return *effect_->FloatEngine(); }

  ReverbEffect* effect_ = nullptr;
  std::vector<float> input_, left_, right_;
};

TEST_F(ReverbEffectTest, IdentityAndParameterTexts) {
  AEffect* record = effect_->getAeffect();
  EXPECT_EQ(record->uniqueID, 0x614d6201);
  EXPECT_EQ(record->version, 1000);
  EXPECT_EQ(record->numPrograms, 32);
  EXPECT_EQ(record->numParams, 35);
  char text[64] = {};
  Dispatch(effGetParamDisplay, 0, 0, text);
  EXPECT_STREQ(text, "1000");
  Dispatch(effGetParamName, 17, 0, text);
  EXPECT_STREQ(text, "Diffusion Level");
  // Parameter 18 reads "Off" in the default program, and a level that is off has no unit, hence
  // the empty label.
  Dispatch(effGetParamLabel, 18, 0, text);
  EXPECT_STREQ(text, "");
  Dispatch(effGetProductString, 0, 0, text);
  EXPECT_STREQ(text, "Morbrix Ambrel");
}

TEST_F(ReverbEffectTest, RealtimeRoomChangeWaitsForTheWorkerThenCrossfades) {
  Dispatch(effMainsChanged, 0, 1);
  ASSERT_TRUE(effect_->HasFloatEngine());
  ASSERT_TRUE(effect_->WorkerRunning());
  Block();
  effect_->setParameter(kReverbRoomSize, 0.4f);
  Block();
  EXPECT_TRUE(effect_->WaitingForWorker());
  EXPECT_FALSE(Engine().CrossfadeRunning());  // the old room keeps sounding
  BlocksUntilTheWorkerIsDone();
  EXPECT_FALSE(effect_->WaitingForWorker());
  // The block that took the worker's room started the crossfade.
  EXPECT_TRUE(Engine().CrossfadeRunning());
  // The fade lasts 300 ms, 0.3 * 44100 = 13230 samples. The block that starts it already uses up
  // 256 of them, which leaves 12974.
  EXPECT_EQ(Engine().CrossfadeRemaining(), 13230 - kBlock);

  // Changes during the crossfade wait for its end and are applied once.
  effect_->setParameter(kReverbDiffusionLevel, 0.0f);
  // Most of the fade is still ahead here, so the new level must not have reached the engine and
  // the tail has to be on.
  Block();
  EXPECT_TRUE(Engine().TailOn());
  while (Engine().CrossfadeRunning()) Block();
  // The loop stops after the block in which the fade ended. One more block gives the effect the
  // chance to apply the change that was held back.
  Block();
  EXPECT_FALSE(Engine().TailOn());
  EXPECT_FALSE(effect_->WaitingForWorker());  // a tail setting needs no new room
}

TEST_F(ReverbEffectTest, OfflineRoomChangeIsComputedInline) {
  // Has to be set after SetUp, which resets it to realtime. With the offline level the block that
  // sees the change computes the room itself, so the fade is already running when that block
  // returns.
  ReverbHost::processLevel = kVstProcessLevelOffline;
  Dispatch(effMainsChanged, 0, 1);
  Block();
  effect_->setParameter(kReverbMicY, 0.2f);
  Block();
  EXPECT_FALSE(effect_->WaitingForWorker());
  EXPECT_EQ(Engine().CrossfadeRemaining(), 13230 - kBlock);
}

TEST_F(ReverbEffectTest, SuspendJoinsTheWorkerAndPrecisionPicksTheEngine) {
  Dispatch(effMainsChanged, 0, 1);
  effect_->setParameter(kReverbRoomSize, 0.9f);
  Block();
  Dispatch(effMainsChanged, 0, 0);  // the worker may still be computing
  // Checked straight after the dispatch, so suspending has to wait for the thread to end and not
  // merely ask it to stop.
  EXPECT_FALSE(effect_->WorkerRunning());

  // The precision is chosen while the effect is suspended. The next resume then creates the double
  // engine and leaves no float engine behind.
  Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision64);
  Dispatch(effMainsChanged, 0, 1);
  EXPECT_TRUE(effect_->HasDoubleEngine());
  EXPECT_FALSE(effect_->HasFloatEngine());
  std::vector<double> in(kBlock, 0.25), left(kBlock), right(kBlock);
  double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {left.data(), right.data()};
  AEffect* record = effect_->getAeffect();
  record->processDoubleReplacing(record, inputs, outputs, kBlock);
  // The float entry without a float engine writes silence.
  Block();
  EXPECT_EQ(left_, std::vector<float>(kBlock, 0.0f));
}

// Nothing is compared at the end: the test passes when closing returns without a crash or a hang
// while the worker may be busy.
TEST_F(ReverbEffectTest, ClosingAnActiveEffectStopsTheWorkerFirst) {
  Dispatch(effMainsChanged, 0, 1);
  effect_->setParameter(kReverbRoomSize, 1.0f);
  effect_->setParameter(kReverbThreshold, 0.0f);
  Block();  // wakes the worker for a large room
  Dispatch(effClose);
  effect_ = nullptr;
}

TEST_F(ReverbEffectTest, OutputIsAlwaysStereo) {
  struct Case {
    VstInt32 inputs, outputs;
    bool taken;
    VstInt32 inputsAfter;
  };
  // A refused arrangement still changes the input count, to the nearest of 1 and 2: 6 inputs give
  // 2, and 0 inputs give 1. The expected count differs from the one before it in every later case,
  // so a count that was merely left alone would fail.
  const Case cases[] = {{1, 2, true, 1}, {2, 2, true, 2}, {1, 1, false, 1}, {6, 6, false, 2}, {0, 2, false, 1}};
  for (const Case& c : cases) {
    VstSpeakerArrangement in{}, out{};
    in.numChannels = c.inputs;
    in.type = c.inputs == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
    out.numChannels = c.outputs;
    out.type = c.outputs == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) != 0, c.taken)
        << c.inputs << " in, " << c.outputs << " out";
    EXPECT_EQ(effect_->getAeffect()->numInputs, c.inputsAfter);
    EXPECT_EQ(effect_->getAeffect()->numOutputs, 2);
    EXPECT_EQ(effect_->OutputArrangement().type, kSpeakerArrStereo);
  }
  // Mono input: both outputs carry the sound.
  Dispatch(effMainsChanged, 0, 1);
  // The last case of the table left the effect with one input, and the engine takes that count
  // when it resumes.
  EXPECT_EQ(Engine().InputCount(), 1);
  VstSpeakerArrangement in{}, out{};
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 0);  // refused while active
}

std::unique_ptr<HostedPlugin> NewLongRoomReverb() {
  auto reverb = HostedPlugin::Create(&StartEffect<ReverbEffect>);
  const ReverbValues values = LongRoomValues();
  for (int i = 0; i < kReverbParameterCount; ++i) reverb->SetParameter(i, values[i]);
  return reverb;
}

AudioClip StereoNoise(float rate, int frames) {
  // The fixed seed gives the same noise on every call. Samples are rounded to float before they
  // are stored, so a float engine and a double engine can be fed identical values.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  AudioClip clip;
  clip.sampleRate = rate;
  clip.channels.assign(2, std::vector<double>(frames));
  for (auto& channel : clip.channels)
    for (double& x : channel) x = static_cast<float>(uniform(random));
  return clip;
}

// One call of many frames with an announced block of 256 equals 256-frame
// calls, also with a room crossfade running across the pieces.
TEST(ReverbEffectLongBlocks, AreProcessedAsTheAnnouncedPieces) {
  HostAnswers offline;
  offline.processLevel = kVstProcessLevelOffline;  // the new room is computed in the first block
  const AudioClip settle = StereoNoise(44100.0f, 2048);
  // These 20497 frames make 80 pieces of 256 and a rest of 17. The fade of 13230 samples ends 174
  // samples into the 52nd piece, so neither end of the render falls together with the end of the
  // fade.
  const AudioClip input = StereoNoise(44100.0f, 5 * 4096 + 17);
  AudioClip outputs[2];
  for (int run = 0; run < 2; ++run) {
    auto reverb = HostedPlugin::Create(&StartEffect<ReverbEffect>, offline);
    reverb->Start(44100.0f, 256, false);
    RenderClip(*reverb, settle, {256, false, false});
    // Both runs have rendered the same settling noise in equal blocks up to here, so only the
    // block length of the next render differs between them.
    reverb->SetParameter(kReverbMicX, 0.2f);  // a 300 ms crossfade
    outputs[run] = RenderClip(*reverb, input, {run == 0 ? static_cast<int>(input.Frames()) : 256, false, false});
  }
  EXPECT_EQ(outputs[0].channels, outputs[1].channels);
  double peak = 0.0;
  for (double x : outputs[0].channels[0]) peak = std::max(peak, std::abs(x));
  // Two silent renders would also be equal, so the sound itself has to be checked.
  EXPECT_GT(peak, 0.01);
}

TEST(ReverbEffectResume, BlockSizeChangesBetweenResumesSoundAsIfNew) {
  const struct {
    float rate;
    bool doublePrecision;
  } cases[] = {{44100.0f, false}, {96000.0f, false}, {48000.0f, true}};
  for (const auto& c : cases) {
    // In the long room the block size decides which taps fit the line, so anything kept from an
    // earlier block size could be heard.
    ExpectResumesSoundAsIfNew(NewLongRoomReverb, c.rate, StereoNoise(c.rate, 8192 + 500), c.doublePrecision);
  }
}

}  // namespace

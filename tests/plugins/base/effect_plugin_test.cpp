/*
 * Drives a small effect through its host-facing record, as a host would: the entry point creates
 * it, the dispatcher and the parameter functions act on it, and effClose ends it. The fixture
 * holds the scripted host, the record and the effect behind it, so a test can send a call and then
 * look at both the answer and the effect's counters. The host's answers have to be set before the
 * effect is opened, since opening asks for them.
 */
#include "test_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Only one effect is open at a time. A test that loops over cases closes each effect itself, and
// TearDown closes the one left at the end.
class EffectPluginTest : public ::testing::Test {
 protected:
  // The callback is static and finds its host through this pointer, so it must be set before an
  // effect is created.
  void SetUp() override { FakeHost::Current() = &host_; }
  void TearDown() override {
    // Closing comes before the host pointer is cleared, so calls made to the host during the close
    // still reach host_.
    if (record_ != nullptr) Dispatch(effClose);
    FakeHost::Current() = nullptr;
  }

  void Create() {
    record_ = StartEffect<TestEffect>(&FakeHost::Callback);
    ASSERT_NE(record_, nullptr);
    // The cast holds only because StartEffect was given the same type.
    effect_ = static_cast<TestEffect*>(record_->object);
  }
  void CreateAndOpen() {
    Create();
    Dispatch(effOpen);
    // Opening runs one update. Resetting the count lets a test see only the updates it causes
    // itself.
    effect_->updates = 0;
  }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
    const VstIntPtr answer = record_->dispatcher(record_, opcode, index, value, ptr, opt);
    // After effClose the record must not be used again. Clearing it here keeps TearDown from
    // closing the effect twice, and effect_ is just as stale until the next Create.
    if (opcode == effClose) record_ = nullptr;
    return answer;
  }
  std::string Text(VstInt32 opcode, VstInt32 index = 0) {
    char text[256];
    // The buffer starts full of x, so an empty text in a result means the effect wrote the
    // terminator itself.
    std::memset(text, 'x', sizeof text);
    Dispatch(opcode, index, 0, text);
    return text;
  }

  FakeHost host_;
  AEffect* record_ = nullptr;
  TestEffect* effect_ = nullptr;
};

// Both a host that answers version 0 and a missing callback give a null record, so no effect is
// left to close.
TEST_F(EffectPluginTest, EntryPointRefusesAHostWithoutVersion) {
  host_.version = 0;
  EXPECT_EQ(StartEffect<TestEffect>(&FakeHost::Callback), nullptr);
  EXPECT_EQ(StartEffect<TestEffect>(nullptr), nullptr);
}

TEST_F(EffectPluginTest, FreshEffectHasItsRecordAndIdentity) {
  Create();
  EXPECT_EQ(record_->magic, kEffectMagic);
  EXPECT_EQ(record_->numPrograms, 3);
  EXPECT_EQ(record_->numParams, 4);
  EXPECT_EQ(record_->numInputs, 2);
  EXPECT_EQ(record_->numOutputs, 2);
  // Equality, not a bit test: the effect must not announce an editor, program chunks or any other
  // ability.
  EXPECT_EQ(record_->flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing);
  EXPECT_EQ(record_->uniqueID, kTestIdentity.uniqueId);
  EXPECT_EQ(record_->version, 1000);
  EXPECT_EQ(record_->ioRatio, 1.0f);
  EXPECT_EQ(record_->initialDelay, 0);
  EXPECT_EQ(effect_->getSampleRate(), 44100.0f);
  EXPECT_EQ(effect_->getBlockSize(), 1024);

  EXPECT_EQ(Text(effGetEffectName), "Testa");
  EXPECT_EQ(Text(effGetVendorString), "Morbrix");
  EXPECT_EQ(Text(effGetProductString), "Morbrix Testa");
  EXPECT_EQ(Dispatch(effGetVendorVersion), 1000);
  EXPECT_EQ(Dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(Dispatch(effGetPlugCategory), kPlugCategUnknown);
  // Zero is the "don't know" answer, which differs from the -1 of a plain no.
  EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>("bypass")), 0);
  EXPECT_EQ(Dispatch(effGetTailSize), 0);
  EXPECT_EQ(Dispatch(effGetChunk), 0);
  EXPECT_EQ(Dispatch(effVendorSpecific, 1, 2, nullptr, 3.0f), 0);
  EXPECT_EQ(Text(effGetParamName, 1), "");
}

TEST_F(EffectPluginTest, ProgramAndParameterAnswers) {
  Create();
  EXPECT_EQ(Dispatch(effGetProgram), 0);
  EXPECT_EQ(Text(effGetProgramName), "Zero");
  EXPECT_EQ(record_->getParameter(record_, 2), 0.3f);
  // Index 4 is one past the last parameter. Indices off either end read as zero.
  EXPECT_EQ(record_->getParameter(record_, 4), 0.0f);
  EXPECT_EQ(record_->getParameter(record_, -1), 0.0f);

  char name[64];
  EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 2, 0, name), 1);
  EXPECT_STREQ(name, "Two");
  // Index 3 is one past the last program, and the answer 0 tells the host that no name was given.
  EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 3, 0, name), 0);

  Dispatch(effSetProgram, 0, 3);  // out of range: ignored
  Dispatch(effSetProgram, 0, -1);
  EXPECT_EQ(Dispatch(effGetProgram), 0);
  Dispatch(effSetProgram, 0, 2);
  EXPECT_EQ(Dispatch(effGetProgram), 2);
  EXPECT_EQ(record_->getParameter(record_, 0), 0.9f);
  record_->setParameter(record_, 0, 0.21f);
  // The stored value is the conditioned one: 0.21 * 10 + 0.5 is 2.6, cut to 2, which gives 0.2.
  EXPECT_EQ(record_->getParameter(record_, 0), 0.2f);
  EXPECT_EQ(effect_->ProgramParameter(0, 0), 0.1f);  // other rows untouched

  Dispatch(effSetProgramName, 0, 0, const_cast<char*>("abcdefghijklmnopqrstuvwxyz1234"));
  // The name has 30 characters and is cut after 24, at the letter x.
  EXPECT_EQ(Text(effGetProgramName), "abcdefghijklmnopqrstuvwx");
}

// The change rule: how many UpdateParameters calls and whether an update
// waits, after a script of host calls on an opened, suspended effect.
TEST_F(EffectPluginTest, ChangeRuleTurnsChangesIntoUpdates) {
  // Each step stands for one host call. "Same" steps send something that leaves the stored state
  // as it is.
  enum Step { SetSame, SetNew, SetNew2, Program1, ProgramSame, Begin, End, Start, Stop };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Updates counted after opening, followed by the state of the pending flag once the last step
    // is done.
    int updates;
    bool pending;
  };
  // An update leaves the flag set, so one applied update goes with a pending flag of true. A count
  // of 0 with true means the change still waits, as it does while processing. Within a program
  // change, the edits to both programs collapse into the single update at its end.
  const Case cases[] = {
      {"value equal after conditioning", {SetSame}, 0, false},
      {"value change", {SetNew}, 1, true},
      {"program change", {Program1}, 1, true},
      {"same program", {ProgramSame}, 0, false},
      {"several changes inside a program change", {Begin, SetNew, Program1, SetNew2, End}, 1, true},
      {"empty program change", {Begin, End}, 0, false},
      {"change while processing waits", {Start, SetNew}, 0, true},
      {"program change while processing", {Start, Begin, SetNew, Program1, End}, 0, true},
      {"pending carried through an empty program change", {Start, SetNew, Begin, End}, 0, true},
      {"stop applies what waits", {Start, SetNew, Stop}, 1, true},
      {"stop with nothing waiting", {Start, Stop}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateAndOpen();
    TestEffect* e = effect_;
    // The base's own UpdateParameters (run by open) leaves the flag set.
    EXPECT_TRUE(e->UpdatePending());
    // Opening left the flag set. Without clearing it, the cases that expect no pending update
    // could not tell old from new.
    e->ClearPending();
    ASSERT_FALSE(e->UpdatePending());

    for (Step s : c.steps) {
      switch (s) {
        // 0.12 is conditioned to 0.1, which program 0 already holds, so this counts as no change.
        case SetSame: record_->setParameter(record_, 0, 0.12f); break;
        case SetNew: record_->setParameter(record_, 0, 0.7f); break;
        // This differs from the stored value in program 0 (0.2) as well as in program 1 (0.5), so
        // it is a change on either side of Program1.
        case SetNew2: record_->setParameter(record_, 1, 0.9f); break;
        case Program1: Dispatch(effSetProgram, 0, 1); break;
        case ProgramSame: Dispatch(effSetProgram, 0, 0); break;
        case Begin: EXPECT_EQ(Dispatch(effBeginSetProgram), 1); break;
        case End: EXPECT_EQ(Dispatch(effEndSetProgram), 1); break;
        case Start: EXPECT_EQ(Dispatch(effStartProcess), 1); break;
        case Stop: EXPECT_EQ(Dispatch(effStopProcess), 1); break;
      }
    }
    EXPECT_EQ(e->updates, c.updates);
    EXPECT_EQ(e->UpdatePending(), c.pending);
    // Closed here because the next round overwrites record_ with a new effect.
    Dispatch(effClose);
  }
}

TEST_F(EffectPluginTest, OpenAsksTheHostAndUpdatesOnce) {
  host_.startStop = 1;
  host_.ioChanges = 1;
  // Create is used without CreateAndOpen, which would reset the update count that this test reads.
  Create();
  Dispatch(effOpen);
  EXPECT_TRUE(effect_->HostCallsStartStop());
  EXPECT_TRUE(effect_->HostAcceptsIoChanges());
  EXPECT_EQ(effect_->updates, 1);
}

TEST_F(EffectPluginTest, StartStopComesFromResumeUnlessTheHostSendsIt) {
  // Only 1 means that the host sends start and stop itself. Both 0 and -1 make the effect start on
  // resume.
  for (VstIntPtr answer : {VstIntPtr{0}, VstIntPtr{-1}, VstIntPtr{1}}) {
    SCOPED_TRACE(answer);
    host_.startStop = answer;
    CreateAndOpen();
    const bool hostDoesIt = answer == 1;
    Dispatch(effMainsChanged, 0, 1);
    EXPECT_TRUE(effect_->Active());
    EXPECT_EQ(effect_->resumes, 1);
    EXPECT_EQ(effect_->Processing(), !hostDoesIt);
    EXPECT_EQ(effect_->starts, hostDoesIt ? 0 : 1);
    if (hostDoesIt) {
      Dispatch(effStartProcess);
      EXPECT_TRUE(effect_->Processing());
      Dispatch(effStopProcess);
    }
    Dispatch(effMainsChanged, 0, 0);
    EXPECT_FALSE(effect_->Active());
    EXPECT_FALSE(effect_->Processing());
    EXPECT_EQ(effect_->suspends, 1);
    // One stop in either case: the host's own stop call is not repeated by the suspend, and
    // without such a call the suspend does the stopping.
    EXPECT_EQ(effect_->stops, 1);
    Dispatch(effClose);
  }
}

TEST_F(EffectPluginTest, SampleRateBlockSizeAndPrecisionAreStored) {
  Create();
  Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  Dispatch(effSetBlockSize, 0, 333);
  EXPECT_EQ(effect_->getSampleRate(), 96000.0f);
  EXPECT_EQ(effect_->getBlockSize(), 333);
  EXPECT_FALSE(effect_->DoublePrecision());
  // The answer 1 accepts the precision. Setting it back to 32 bits afterwards shows that the
  // switch works in both directions.
  EXPECT_EQ(Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
  EXPECT_TRUE(effect_->DoublePrecision());
  EXPECT_EQ(Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32), 1);
  EXPECT_FALSE(effect_->DoublePrecision());
}

VstSpeakerArrangement Arrangement(VstInt32 channels, VstInt32 type) {
  // Zeroing leaves the speaker entries blank, so only the channel count and the type are given.
  VstSpeakerArrangement a{};
  a.numChannels = channels;
  a.type = type;
  return a;
}

TEST_F(EffectPluginTest, SpeakerArrangementNegotiation) {
  struct Case {
    const char* name;
    VstInt32 in, inType, out, outType;
    bool answer;
    // What the effect holds after the call, whether it accepted the request or not.
    VstInt32 inputs, outputs, inputType, outputType;
  };
  // Only equal mono or stereo pairs are accepted. A refusal still changes the arrangement, and the
  // input count picks the fallback for both sides: six channels in give stereo, one or none gives
  // mono.
  const Case cases[] = {
      {"mono in, mono out", 1, kSpeakerArrMono, 1, kSpeakerArrMono, true, 1, 1, kSpeakerArrMono, kSpeakerArrMono},
      {"stereo in, stereo out", 2, kSpeakerArrStereo, 2, kSpeakerArrStereo, true, 2, 2, kSpeakerArrStereo,
       kSpeakerArrStereo},
      {"six in, six out", 6, kSpeakerArr51, 6, kSpeakerArr51, false, 2, 2, kSpeakerArrStereo, kSpeakerArrStereo},
      {"stereo in, mono out", 2, kSpeakerArrStereo, 1, kSpeakerArrMono, false, 2, 2, kSpeakerArrStereo,
       kSpeakerArrStereo},
      {"mono in, stereo out", 1, kSpeakerArrMono, 2, kSpeakerArrStereo, false, 1, 1, kSpeakerArrMono,
       kSpeakerArrMono},
      {"no input", 0, kSpeakerArrEmpty, 2, kSpeakerArrStereo, false, 1, 1, kSpeakerArrMono, kSpeakerArrMono},
  };
  // The host must accept I/O changes here, or the record's channel counts would not follow the
  // arrangement.
  host_.ioChanges = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateAndOpen();
    VstSpeakerArrangement in = Arrangement(c.in, c.inType), out = Arrangement(c.out, c.outType);
    // The input arrangement travels as an integer in the value argument and the output arrangement
    // in the pointer argument.
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), c.answer ? 1 : 0);
    VstSpeakerArrangement* input = nullptr;
    VstSpeakerArrangement* output = nullptr;
    // The effect hands back pointers to its arrangements, so they are read before effClose.
    EXPECT_EQ(Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output), 1);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(input->numChannels, c.inputs);
    EXPECT_EQ(output->numChannels, c.outputs);
    EXPECT_EQ(input->type, c.inputType);
    EXPECT_EQ(output->type, c.outputType);
    EXPECT_EQ(record_->numInputs, c.inputs);
    EXPECT_EQ(record_->numOutputs, c.outputs);
    Dispatch(effClose);
  }
}

TEST_F(EffectPluginTest, SpeakerArrangementRefusals) {
  CreateAndOpen();
  VstSpeakerArrangement mono = Arrangement(1, kSpeakerArrMono);
  // A null pointer on either side is refused.
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, 0, &mono), 0);
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), nullptr), 0);
  Dispatch(effMainsChanged, 0, 1);
  // A mono pair would be accepted while suspended. It is refused here because the effect is
  // active, and the stereo arrangement stays.
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 0);
  EXPECT_EQ(effect_->InputArrangement().numChannels, 2);
  Dispatch(effMainsChanged, 0, 0);

  // A host that takes no I/O changes keeps the record's counts.
  EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
  EXPECT_EQ(effect_->InputArrangement().numChannels, 1);
  // The effect works in mono now, but the record still shows the two channels the host knows, and
  // no change is reported to it.
  EXPECT_EQ(record_->numInputs, 2);
  EXPECT_EQ(host_.ioChangedCalls, 0);
}

void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
  // The highest byte goes first: 0.25f has the bits 0x3E800000 and is stored as 3E 80 00 00.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

TEST_F(EffectPluginTest, FactoryBankLoadsNamesAndValues) {
  Create();
  const int params = 4;
  // A record has 56 bytes before its values, so four parameters make 72 bytes, and the bank is 156
  // + 3 * 72 = 372 bytes long.
  const std::size_t record = 56 + 4 * params;
  std::vector<unsigned char> bank(156 + 3 * record, 0);
  const char* names[] = {"First", "A name longer than twenty-four", "Third"};
  for (int p = 0; p < 3; ++p) {
    const std::size_t at = 156 + p * record;
    PutBigEndian(bank, at + 24, params);
    // The name field is 28 bytes. The second name has 30 characters and fills it without a
    // terminator, so the loader has to stop by itself; it keeps 24.
    std::memcpy(&bank[at + 28], names[p], std::min<std::size_t>(std::strlen(names[p]), 28));
    for (int i = 0; i < params; ++i) {
      const float v = 0.25f * i + 0.01f * p;
      std::uint32_t bits;
      // Copying the bytes yields the float's bit pattern, where a conversion would round the value
      // to an integer.
      std::memcpy(&bits, &v, 4);
      PutBigEndian(bank, at + 56 + 4 * i, bits);
    }
  }
  EXPECT_EQ(effect_->LoadBank(bank.data(), bank.size()), 3);
  char name[64];
  Dispatch(effGetProgramNameIndexed, 1, 0, name);
  EXPECT_STREQ(name, "A name longer than twent");
  EXPECT_EQ(effect_->ProgramParameter(2, 3), 0.75f + 0.02f);
  EXPECT_EQ(effect_->ProgramParameter(0, 1), 0.25f);

  // A truncated image loads only the records that fit; the record cut short
  // keeps its old name.
  std::memcpy(&bank[156 + record + 28], "Cut short", 10);
  // 156 + 72 + 10 = 238 bytes hold the first record whole and only the start of the second, so one
  // program is loaded.
  EXPECT_EQ(effect_->LoadBank(bank.data(), 156 + record + 10), 1);
  Dispatch(effGetProgramNameIndexed, 1, 0, name);
  EXPECT_STREQ(name, "A name longer than twent");
}

}  // namespace

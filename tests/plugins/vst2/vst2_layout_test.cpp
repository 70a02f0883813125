/*
 * Guards the binary interface between plug-ins and hosts, where both sides must agree on byte
 * positions and numbers without sharing a compiler. Field offsets and record sizes are compared
 * with literal tables, and one effect record is also filled in and read back as raw bytes. The
 * opcode and flag tables do the same for the constants. The offsets hold for a 64-bit build, where
 * pointers take eight bytes and are aligned to eight.
 */
#include "plugins/vst2/vst2.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Offsets of the published 64-bit layout, written down independently of the
// declarations: a mistake in either shows as a mismatch.
TEST(Vst2Layout, EffectRecordFieldsSitAtThePublishedOffsets) {
  struct Field {
    const char* name;
    std::size_t declared;
    std::size_t published;
  };
  // Alignment leaves gaps that the fields alone do not show: magic takes 4 bytes but dispatcher
  // starts at 8, and flags ends at 60 while resvd1 starts at 64.
  const Field fields[] = {
      {"magic", offsetof(AEffect, magic), 0},
      {"dispatcher", offsetof(AEffect, dispatcher), 8},
      {"process", offsetof(AEffect, process), 16},
      {"setParameter", offsetof(AEffect, setParameter), 24},
      {"getParameter", offsetof(AEffect, getParameter), 32},
      {"numPrograms", offsetof(AEffect, numPrograms), 40},
      {"numParams", offsetof(AEffect, numParams), 44},
      {"numInputs", offsetof(AEffect, numInputs), 48},
      {"numOutputs", offsetof(AEffect, numOutputs), 52},
      {"flags", offsetof(AEffect, flags), 56},
      {"resvd1", offsetof(AEffect, resvd1), 64},
      {"resvd2", offsetof(AEffect, resvd2), 72},
      {"initialDelay", offsetof(AEffect, initialDelay), 80},
      {"realQualities", offsetof(AEffect, realQualities), 84},
      {"offQualities", offsetof(AEffect, offQualities), 88},
      {"ioRatio", offsetof(AEffect, ioRatio), 92},
      {"object", offsetof(AEffect, object), 96},
      {"user", offsetof(AEffect, user), 104},
      {"uniqueID", offsetof(AEffect, uniqueID), 112},
      {"version", offsetof(AEffect, version), 116},
      {"processReplacing", offsetof(AEffect, processReplacing), 120},
      {"processDoubleReplacing", offsetof(AEffect, processDoubleReplacing), 128},
      {"future", offsetof(AEffect, future), 136},
  };
  // EXPECT rather than ASSERT, so one run names all the fields that moved.
  for (const Field& f : fields) EXPECT_EQ(f.declared, f.published) << f.name;
  // The 56 bytes from offset 136 to the end belong to the layout too; a shorter tail would change
  // the size without moving a field.
  EXPECT_EQ(sizeof(AEffect), 192u);
}

TEST(Vst2Layout, RawBytesReadBackAsTheDeclaredFields) {
  // Empty braces zero the record, so the fields not set below are defined.
  AEffect e{};
  e.magic = kEffectMagic;
  e.numPrograms = 32;
  e.numParams = 35;
  e.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  e.initialDelay = 2342;
  e.ioRatio = 1.0f;
  e.uniqueID = VstFourCharCode('f', 'E', 'n', 1);
  e.version = 1000;
  const auto* raw = reinterpret_cast<const unsigned char*>(&e);
  // Copies the four bytes out instead of casting the pointer, which keeps the read independent of
  // alignment and aliasing rules.
  auto int32At = [&](std::size_t offset) {
    VstInt32 v;
    std::memcpy(&v, raw + offset, 4);
    return v;
  };
  float ratio;
  std::memcpy(&ratio, raw + 92, 4);
  EXPECT_EQ(std::memcmp(raw, "PtsV", 4), 0);  // "VstP" as a little-endian int
  EXPECT_EQ(int32At(40), 32);
  EXPECT_EQ(int32At(44), 35);
  // 0x10 for single precision and 0x1000 for double precision, combined.
  EXPECT_EQ(int32At(56), 0x1010);
  EXPECT_EQ(int32At(80), 2342);
  EXPECT_EQ(ratio, 1.0f);
  // The first character lands in the highest byte: 0x66 is f, 0x45 is E, 0x6e is n, then the 1.
  EXPECT_EQ(int32At(112), 0x66456e01);
  EXPECT_EQ(int32At(116), 1000);
}

TEST(Vst2Layout, SpeakerArrangementMatchesThePublishedLayout) {
  EXPECT_EQ(offsetof(VstSpeakerProperties, name), 16u);
  // The name starts at 16 and the type at 80, which leaves 64 bytes for the name.
  EXPECT_EQ(offsetof(VstSpeakerProperties, type), 80u);
  EXPECT_EQ(offsetof(VstSpeakerProperties, future), 84u);
  // 84 plus 28 reserved bytes gives 112. The size matters as well as the offsets, because speakers
  // follow one another in an array and a wrong size would shift all but the first.
  EXPECT_EQ(sizeof(VstSpeakerProperties), 112u);
  EXPECT_EQ(offsetof(VstSpeakerArrangement, numChannels), 4u);
  EXPECT_EQ(offsetof(VstSpeakerArrangement, speakers), 8u);
}

TEST(Vst2Layout, OpcodeNumbersOfThePublishedInterface) {
  // Left is the declared constant, right the number sent across the interface. In an enum that
  // counts up by itself, one entry too many or too few shifts those after it, so the samples are
  // spread over the range.
  const int pairs[][2] = {
      {effOpen, 0},           {effClose, 1},           {effSetProgram, 2},       {effGetParamName, 8},
      {effSetSampleRate, 10}, {effMainsChanged, 12},   {effGetChunk, 23},        {effGetProgramNameIndexed, 29},
      {effGetPlugCategory, 35}, {effSetSpeakerArrangement, 42}, {effGetEffectName, 45}, {effGetProductString, 48},
      {effVendorSpecific, 50}, {effCanDo, 51},         {effGetVstVersion, 58},   {effBeginSetProgram, 67},
      {effGetSpeakerArrangement, 69}, {effStartProcess, 71}, {effStopProcess, 72}, {effSetProcessPrecision, 77},
      {audioMasterAutomate, 0}, {audioMasterVersion, 1}, {audioMasterIOChanged, 13},
      {audioMasterGetCurrentProcessLevel, 23}, {audioMasterCanDo, 37}, {audioMasterBeginEdit, 43},
  };
  for (const auto& p : pairs) EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(effFlagsCanReplacing, 0x10);
  EXPECT_EQ(effFlagsCanDoubleReplacing, 0x1000);
}

TEST(Vst2Layout, HostRecordsMatchThePublishedLayout) {
  struct Field {
    const char* name;
    std::size_t declared;
    std::size_t published;
  };
  // Names carry their record, since several records share field names such as flags. An offset
  // also pins the sizes before it: ERect.right at 6 means three 16-bit fields come first.
  const Field fields[] = {
      {"VstMidiEvent.deltaFrames", offsetof(VstMidiEvent, deltaFrames), 8},
      {"VstMidiEvent.midiData", offsetof(VstMidiEvent, midiData), 24},
      {"VstMidiEvent.noteOffVelocity", offsetof(VstMidiEvent, noteOffVelocity), 29},
      {"VstEvents.events", offsetof(VstEvents, events), 16},
      {"VstTimeInfo.tempo", offsetof(VstTimeInfo, tempo), 32},
      {"VstTimeInfo.timeSigNumerator", offsetof(VstTimeInfo, timeSigNumerator), 64},
      {"VstTimeInfo.flags", offsetof(VstTimeInfo, flags), 84},
      {"VstPinProperties.flags", offsetof(VstPinProperties, flags), 64},
      {"VstPinProperties.shortLabel", offsetof(VstPinProperties, shortLabel), 72},
      {"MidiProgramName.midiProgram", offsetof(MidiProgramName, midiProgram), 68},
      {"MidiProgramName.parentCategoryIndex", offsetof(MidiProgramName, parentCategoryIndex), 72},
      {"MidiProgramCategory.parentCategoryIndex", offsetof(MidiProgramCategory, parentCategoryIndex), 68},
      {"MidiKeyName.keyName", offsetof(MidiKeyName, keyName), 8},
      {"ERect.right", offsetof(ERect, right), 6},
  };
  for (const Field& f : fields) EXPECT_EQ(f.declared, f.published) << f.name;
  // Opcodes in both directions, a time flag, and key and modifier codes share one table because
  // only their numeric values matter here.
  const int numbers[][2] = {
      {effConnectInput, 31}, {effConnectOutput, 32}, {effIdle, 53}, {audioMasterWantMidi, 6},
      {audioMasterTempoAt, 10}, {audioMasterNeedIdle, 14}, {kVstTimeSigValid, 0x2000}, {VKEY_F1, 40},
      {VKEY_EQUALS, 57}, {MODIFIER_CONTROL, 8},
  };
  for (const auto& n : numbers) EXPECT_EQ(n[0], n[1]);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devices/hosting/editor_keys.h"
#include "devices/hosting/speaker_arrangement.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_host_answers.h"

namespace {

TEST(SpeakerArrangement, LayoutsConvertBothWays) {
  struct Case {
    ChannelLayout layout;
    VstInt32 type;
    std::vector<VstInt32> speakers;
    ChannelLayout back;
  };
  const Case cases[] = {
      {0, kSpeakerArrEmpty, {}, 0},
      {0x1000000, kSpeakerArrMono, {kSpeakerM}, 0x1000000},
      {0x2000003, kSpeakerArrStereo, {kSpeakerL, kSpeakerR}, 0x2000003},
      {0x4000107, kSpeakerArr40Cine, {kSpeakerL, kSpeakerR, kSpeakerC, kSpeakerS}, 0x4000107},
      {0x600003f, kSpeakerArr51, {1, 2, 3, 4, 5, 6}, 0x600003f},
      {0x80000ff, kSpeakerArr71Cine, {1, 2, 3, 4, 5, 6, 7, 8}, 0x80000ff},
      // 6.1 is not in the table: user defined, numbered speakers, channel count only on the way back.
      {0x700013f, kSpeakerArrUserDefined, {-1, -2, -3, -4, -5, -6, -7}, 0x7000000},
  };
  for (const Case& c : cases) {
    SpeakerArrangementRecord record(LayoutChannels(c.layout));
    FillSpeakerArrangement(c.layout, *record.Get(), record.Capacity());
    EXPECT_EQ(record.Get()->type, c.type) << std::hex << c.layout;
    EXPECT_EQ(record.Get()->numChannels, LayoutChannels(c.layout));
    for (std::size_t i = 0; i < c.speakers.size(); ++i) EXPECT_EQ(record.Get()->speakers[i].type, c.speakers[i]);
    EXPECT_EQ(LayoutFromSpeakerArrangement(record.Get()), c.back) << std::hex << c.layout;
  }
  VstSpeakerArrangement unknown{};
  unknown.type = kSpeakerArr61Music;
  EXPECT_EQ(LayoutFromSpeakerArrangement(&unknown), 0u);
  EXPECT_EQ(LayoutFromSpeakerArrangement(nullptr), 0u);
}

TEST(SpeakerArrangement, RecordsHaveRoomForMoreSpeakersThanEight) {
  const ChannelLayout twelve = 12u << 24;
  SpeakerArrangementRecord record(12);
  ASSERT_EQ(record.Capacity(), 12);
  FillSpeakerArrangement(twelve, *record.Get(), record.Capacity());
  const VstSpeakerProperties* speakers = record.Get()->speakers;
  EXPECT_EQ(speakers[11].type, -12);
}

TEST(HostAnswers, TempoAtFollowsTheMapShiftedByTheTimeOffset) {
  const TempoMapEntry map[] = {{1000, 90.0}, {5000, 140.5}};
  EXPECT_EQ(TempoAtPosition({}, 0, 0), 1200000);
  EXPECT_EQ(TempoAtPosition(map, 999, 0), 1200000);
  EXPECT_EQ(TempoAtPosition(map, 1000, 0), 900000);
  EXPECT_EQ(TempoAtPosition(map, 4999, 0), 900000);
  EXPECT_EQ(TempoAtPosition(map, 4900, 100), 1405000);
}

TEST(HostAnswers, TimeWithoutAnEngineIsTheStartAt120In44AndReportsATransportStop) {
  VstTimeInfo info{};
  info.sampleRate = 48000.0;
  FillIdleTimeInfo(info);
  EXPECT_EQ(info.flags, 0x2e00);
  EXPECT_EQ(info.tempo, 120.0);
  EXPECT_EQ(info.timeSigNumerator, 4);
  EXPECT_EQ(info.sampleRate, 48000.0);
  info.flags |= kVstTransportPlaying;
  FillIdleTimeInfo(info);
  EXPECT_EQ(info.flags, 0x2e01);
}

TEST(HostAnswers, RequestsThatNeedNoModule) {
  VstHost host(std::string(100, 'v'), "Product");
  AEffect effect{};
  auto ask = [&](VstInt32 opcode, void* ptr = nullptr) {
    return AnswerHostRequest(host, nullptr, &effect, opcode, 0, 0, ptr, 0.0f);
  };
  EXPECT_EQ(ask(audioMasterVersion), 2400);
  EXPECT_EQ(ask(audioMasterGetLanguage), 1);
  EXPECT_EQ(ask(audioMasterGetTime), 0);
  EXPECT_EQ(ask(audioMasterWantMidi), 0);
  EXPECT_EQ(ask(audioMasterIOChanged), 0);
  for (const char* yes : {"sizeWindow", "sendVstMidiEvent", "supplyIdle", "shellCategory", "acceptIOChanges"})
    EXPECT_EQ(ask(audioMasterCanDo, const_cast<char*>(yes)), 1) << yes;
  for (const char* no : {"offline", "sendVstEvents", ""})
    EXPECT_EQ(ask(audioMasterCanDo, const_cast<char*>(no)), 0) << no;

  // A vendor string longer than the plug-in's 64-byte buffer is cut to 63 bytes and a terminator.
  char buffer[128];
  std::memset(buffer, 0x5a, sizeof(buffer));
  EXPECT_EQ(ask(audioMasterGetVendorString, buffer), 1);
  EXPECT_EQ(std::strlen(buffer), 63u);
  for (std::size_t i = 64; i < sizeof(buffer); ++i) ASSERT_EQ(buffer[i], 0x5a) << i;
  EXPECT_EQ(ask(audioMasterGetProductString, buffer), 1);
  EXPECT_STREQ(buffer, "Product");

  host.SetCurrentShellId(0x1234);
  EXPECT_EQ(ask(audioMasterCurrentId), 0x1234);
}

TEST(EditorKeys, WindowsKeysBecomeCharactersOrVirtualKeys) {
  struct Case {
    std::int32_t key;
    std::int32_t flags;
    std::int32_t character;
    std::int32_t virtualKey;
    std::int32_t modifiers;
  };
  const Case cases[] = {
      {'7', 0, '7', 0, 0},
      {'Q', 0, 'q', 0, 0},
      {'Q', kKeyFlagShift, 'Q', 0, MODIFIER_SHIFT},
      {13, 0, 0, VKEY_RETURN, 0},
      {13, kKeyFlagExtended, 0, VKEY_ENTER, 0},
      {8, kKeyFlagControl | kKeyFlagAlt, 0, VKEY_BACK, MODIFIER_CONTROL | MODIFIER_ALTERNATE},
      {35, 0, 0, VKEY_END, 0},
      {40, 0, 0, VKEY_DOWN, 0},
      {44, 0, 0, VKEY_SNAPSHOT, 0},
      {47, 0, 0, VKEY_HELP, 0},
      {105, 0, 0, VKEY_NUMPAD9, 0},
      {111, 0, 0, VKEY_DIVIDE, 0},
      {123, 0, 0, VKEY_F12, 0},
      {145, 0, 0, VKEY_SCROLL, 0},
      {146, 0, 0, VKEY_EQUALS, 0},
      {18, 0, 0, VKEY_ALT, 0},
  };
  for (const Case& c : cases) {
    const EditorKey key = TranslateEditorKey(c.key, c.flags);
    EXPECT_TRUE(key.valid) << c.key;
    EXPECT_EQ(key.character, c.character) << c.key;
    EXPECT_EQ(key.virtualKey, c.virtualKey) << c.key;
    EXPECT_EQ(key.modifiers, c.modifiers) << c.key;
  }
  for (std::int32_t invalid : {43, 91, 186, 0}) EXPECT_FALSE(TranslateEditorKey(invalid, 0).valid) << invalid;
}

}  // namespace

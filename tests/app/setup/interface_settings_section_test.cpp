#include "app/setup/interface_settings_section.h"

#include <gtest/gtest.h>

#include "engine/settings/interface_settings.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

using InterfaceSectionTest = tarvik_test::SetupFileTest;

TEST_F(InterfaceSectionTest, MidiInputsKeepTheirNumbersAndFlags) {
  auto setup = SetupWith(
      "[Interfaces]\r\nMIDIInputInterfaceCount=3\r\nMIDIInput2Interface=\"Port B\"\r\n"
      "MIDIInput3Interface=\"Port C\"\r\nMIDIInput3IgnoreDriverStamps=0\r\n");
  InterfaceSettings settings;
  settings.midiInputs = {{L"old", false}};
  EXPECT_TRUE(LoadInterfaceSettings(*setup, settings));
  ASSERT_EQ(settings.midiInputs.size(), 3u);
  EXPECT_EQ(settings.midiInputs[0], (MidiInputEntry{L"", true}));
  EXPECT_EQ(settings.midiInputs[1], (MidiInputEntry{L"Port B", true}));
  EXPECT_EQ(settings.midiInputs[2], (MidiInputEntry{L"Port C", false}));
}

TEST_F(InterfaceSectionTest, RemoteTransportIsOffAndAnswersTheAllCallIdUnlessTheFileSaysOtherwise) {
  auto setup = SetupWith(
      "[Interfaces]\r\nMIDIInputInterfaceCount=3\r\nMIDIInput1Interface=\"A\"\r\nMIDIInput2Interface=\"B\"\r\n"
      "MIDIInput2RemoteTransport=1\r\nMIDIInput2MMCDeviceID=16\r\nMIDIInput3Interface=\"C\"\r\n"
      "MIDIInput3MMCDeviceID=200\r\n");
  InterfaceSettings settings;
  LoadInterfaceSettings(*setup, settings);
  ASSERT_EQ(settings.midiInputs.size(), 3u);
  EXPECT_FALSE(settings.midiInputs[0].remoteTransport);
  EXPECT_EQ(settings.midiInputs[0].mmcDeviceId, 0x7F);
  EXPECT_TRUE(settings.midiInputs[1].remoteTransport);
  EXPECT_EQ(settings.midiInputs[1].mmcDeviceId, 16);
  EXPECT_EQ(settings.midiInputs[2].mmcDeviceId, 0x7F) << "not a device id";

  auto saved = SetupWith(SavedText([&](IniFile& file) { SaveInterfaceSettings(file, settings); }));
  InterfaceSettings loaded;
  LoadInterfaceSettings(*saved, loaded);
  EXPECT_EQ(loaded.midiInputs, settings.midiInputs);
}

TEST_F(InterfaceSectionTest, MidiOutputsClearTheirFlagsBeforeReadingThem) {
  auto setup = SetupWith(
      "[Interfaces]\r\nMIDIOutputInterfaceCount=2\r\nMIDIOutput1Interface=\"Out\"\r\nMIDIOutput1MTC=1\r\n"
      "MIDIOutput2Interface=\"Two\"\r\nMIDIOutput2TimingClock=1\r\n");
  InterfaceSettings settings;
  settings.midiOutputs = {{L"x", true, true, true}, {L"y", true, true, true}};
  EXPECT_TRUE(LoadInterfaceSettings(*setup, settings));
  ASSERT_EQ(settings.midiOutputs.size(), 2u);
  EXPECT_EQ(settings.midiOutputs[0], (MidiOutputEntry{L"Out", true, false, false}));
  EXPECT_EQ(settings.midiOutputs[1], (MidiOutputEntry{L"Two", false, true, false}));
}

TEST_F(InterfaceSectionTest, WhatCountsAsRead) {
  struct Case {
    const char* lines;
    bool read;
  };
  const Case cases[] = {
      {"", false},
      {"MIDIOutputInterfaceCount=0\r\n", true},
      {"MIDIInputInterfaceCount=many\r\n", false},
      {"MTCFramesPerSecond=29.970\r\n", true},  // read, but no code
      {"AudioInputChannelMask=FF\r\n", false},
      {"AudioWaveBufferSize=512\r\n", true},
  };
  for (const Case& c : cases) {
    auto setup = SetupWith(std::string("[Interfaces]\r\n") + c.lines);
    InterfaceSettings settings;
    EXPECT_EQ(LoadInterfaceSettings(*setup, settings), c.read) << c.lines;
  }
}

TEST_F(InterfaceSectionTest, MtcCodeOnlyFromTheExactTexts) {
  struct Case {
    const char* text;
    std::uint8_t code;
  };
  const Case cases[] = {{"24", kMtc24}, {"25", kMtc25}, {"29.97", kMtc2997}, {"30", kMtc30},
                        {"29.970", kMtc25}, {"30 ", kMtc25}, {"", kMtc25}};
  for (const Case& c : cases) {
    auto setup = SetupWith(std::string("[Interfaces]\r\nMTCFramesPerSecond=") + c.text + "\r\n");
    InterfaceSettings settings;
    settings.mtcFrameRate = kMtc25;
    LoadInterfaceSettings(*setup, settings);
    EXPECT_EQ(settings.mtcFrameRate, c.code) << c.text;
  }
}

TEST_F(InterfaceSectionTest, MasksOnlyAtExactly32Digits) {
  const std::string digits = "0102030405060708090A0B0C0D0E0Fff";
  struct Case {
    std::string text;
    bool taken;
  };
  const Case cases[] = {{digits, true}, {digits.substr(1), false}, {digits + "0", false}, {"0G" + digits.substr(2), false}};
  for (const Case& c : cases) {
    auto setup = SetupWith("[Interfaces]\r\nAudioOutputChannelMask=" + c.text + "\r\n");
    InterfaceSettings settings;
    LoadInterfaceSettings(*setup, settings);
    EXPECT_EQ(settings.inputChannelMask, AllChannelsMask());
    if (c.taken) {
      EXPECT_EQ(settings.outputChannelMask[0], 0x01);
      EXPECT_EQ(settings.outputChannelMask[9], 0x0A);
      EXPECT_EQ(settings.outputChannelMask[15], 0xFF);
    } else {
      EXPECT_EQ(settings.outputChannelMask, AllChannelsMask()) << c.text;
    }
  }
}

TEST_F(InterfaceSectionTest, HugeCountsAreCut) {
  auto setup = SetupWith(
      "[Interfaces]\r\nMIDIInputInterfaceCount=2000000000\r\nMIDIInput2000000000Interface=\"far\"\r\n"
      "AudioInterfaceCount=2000000000\r\nAudioInterface64=\"last\"\r\nAudioInterface65=\"beyond\"\r\n");
  InterfaceSettings settings;
  EXPECT_TRUE(LoadInterfaceSettings(*setup, settings));
  EXPECT_TRUE(settings.midiInputs.empty());
  ASSERT_EQ(settings.audioInterfaces.size(), std::size_t(kMaxAudioInterfaceEntries));
  EXPECT_EQ(settings.audioInterfaces.back(), L"last");
}

TEST_F(InterfaceSectionTest, SaveWritesNoDeviceValuesWithoutAnAudioInterface) {
  InterfaceSettings settings;
  settings.midiInputs = {{L"In \"quoted\"", false}};
  settings.mtcFrameRate = kMtc2997;
  settings.waveBufferSize = 512;
  const std::string text = SavedText([&](IniFile& setup) { SaveInterfaceSettings(setup, settings); });
  EXPECT_EQ(text,
            "[Interfaces]\r\nMIDIInputInterfaceCount=1\r\nMIDIInput1Interface=\"In \"quoted\"\"\r\n"
            "MIDIInput1IgnoreDriverStamps=0\r\nMIDIInput1RemoteTransport=0\r\nMIDIInput1MMCDeviceID=127\r\n"
            "MIDIOutputInterfaceCount=0\r\nMTCFramesPerSecond=29.97\r\n"
            "AudioInterfaceCount=0\r\n");

  // Loading it keeps the device values and reads the quoted name whole.
  auto setup = SetupWith(text);
  InterfaceSettings loaded;
  loaded.waveBufferSize = 4096;
  LoadInterfaceSettings(*setup, loaded);
  EXPECT_EQ(loaded.waveBufferSize, 4096);
  EXPECT_EQ(loaded.midiInputs.at(0).name, L"In \"quoted\"");
}

TEST_F(InterfaceSectionTest, RoundTripWithAudioInterfaces) {
  InterfaceSettings settings;
  settings.midiOutputs = {{L"Out", true, false, false}};
  settings.audioInterfaces = {L"Card", L"Second"};
  settings.inputChannelMask.fill(0);
  settings.inputChannelMask[0] = 0x03;
  settings.waveBufferSize = 1024;
  settings.asioClockSource = 2;
  settings.defaultSampleRate = 48000;
  const std::string text = SavedText([&](IniFile& setup) { SaveInterfaceSettings(setup, settings); });
  EXPECT_NE(text.find("AudioInputChannelMask=03000000000000000000000000000000\r\n"), std::string::npos);
  auto setup = SetupWith(text);
  InterfaceSettings loaded;
  EXPECT_TRUE(LoadInterfaceSettings(*setup, loaded));
  EXPECT_EQ(loaded, settings);
}

TEST(InterfaceSettings, SetAudioInterfaceGrowsTheList) {
  InterfaceSettings settings;
  EXPECT_TRUE(settings.SetAudioInterface(3, L"Card"));
  EXPECT_EQ(settings.audioInterfaces, (std::vector<std::wstring>{L"", L"", L"", L"Card"}));
  EXPECT_FALSE(settings.SetAudioInterface(3, L"Card"));
}

}  // namespace

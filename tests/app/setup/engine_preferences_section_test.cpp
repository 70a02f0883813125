#include "app/setup/engine_preferences_section.h"

#include <gtest/gtest.h>

#include "engine/settings/engine_preferences.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

class PreferencesSectionTest : public tarvik_test::SetupFileTest {
 protected:
  EnginePreferences Load(const std::string& lines, EnginePreferences preferences = {}) {
    auto setup = SetupWith("[Preferences]\r\n" + lines);
    LoadEnginePreferences(*setup, preferences);
    return preferences;
  }
};

TEST_F(PreferencesSectionTest, NumbersAndWords) {
  struct Case {
    const char* line;
    std::int32_t EnginePreferences::*member;
    std::int32_t before;
    std::int32_t after;
  };
  const Case cases[] = {
      {"EngineBitDepth=-64", &EnginePreferences::engineSampleFormat, 0, 1},
      {"EngineBitDepth=64", &EnginePreferences::engineSampleFormat, 1, 0},
      {"EngineBitDepth=x", &EnginePreferences::engineSampleFormat, 1, 1},
      {"NewSoundFileFormat=WAV", &EnginePreferences::newSoundFileFormat, 2, 0},
      {"NewSoundFileFormat=Aiff", &EnginePreferences::newSoundFileFormat, 0, 2},
      {"NewSoundFileFormat=wave", &EnginePreferences::newSoundFileFormat, 1, 1},
      {"NewSoundBitDepth=20", &EnginePreferences::newSoundBitDepth, 16, 16},
      {"NewSoundBitDepth=-32", &EnginePreferences::newSoundBitDepth, 16, -32},
      {"NewSoundBitDepth=0", &EnginePreferences::newSoundBitDepth, 24, 0},
      {"OfflineBufferSize=1000", &EnginePreferences::offlineBufferSize, 0, 992},
      {"OfflineBufferSize=5000", &EnginePreferences::offlineBufferSize, 0, 4096},
      {"OfflineBufferSize=8", &EnginePreferences::offlineBufferSize, 64, 0},
      {"OfflineBufferSize=-20", &EnginePreferences::offlineBufferSize, 64, 0},
      {"ConvertComp=record", &EnginePreferences::compConversion, 2, 1},
      {"ConvertComp=Loop", &EnginePreferences::compConversion, 0, 0},
      {"MaxCompTakes=0", &EnginePreferences::maxCompTakes, 8, 1},
      {"MaxCompTakes=150", &EnginePreferences::maxCompTakes, 8, 99},
  };
  for (const Case& c : cases) {
    EnginePreferences preferences;
    preferences.*c.member = c.before;
    EXPECT_EQ(Load(std::string(c.line) + "\r\n", preferences).*c.member, c.after) << c.line;
  }
}

TEST_F(PreferencesSectionTest, MessageTokensAnywhereInTheValue) {
  const EnginePreferences two = Load("MIDIMessages=SysEx,NoteOnOff\r\n");
  EXPECT_TRUE(two.recordSysEx);
  EXPECT_TRUE(two.recordNoteOnOff);
  EXPECT_FALSE(two.recordProgramChange || two.recordChannelPressure || two.recordPolyPressure ||
               two.recordPitchBend || two.recordControlChange);
  EXPECT_EQ(Load("MIDIMessages=\r\n").recordNoteOnOff, false);
  EXPECT_EQ(Load("Multiprocessing=1\r\n", two).recordProgramChange, false);  // a missing key keeps them
}

TEST_F(PreferencesSectionTest, SaveAndLoadAgainChangesNothing) {
  EnginePreferences preferences;
  preferences.engineSampleFormat = 1;
  preferences.newSoundFileFormat = EnginePreferences::kAif;
  preferences.compConversion = EnginePreferences::kCompNever;
  preferences.recordNoteOnOff = preferences.recordProgramChange = preferences.recordChannelPressure = false;
  preferences.recordPolyPressure = preferences.recordPitchBend = preferences.recordControlChange = false;
  preferences.recordSysEx = false;
  const std::string text = SavedText([&](IniFile& setup) { SaveEnginePreferences(setup, preferences); });
  EXPECT_NE(text.find("\r\nMIDIMessages=\r\n"), std::string::npos);
  EXPECT_NE(text.find("EngineBitDepth=-64\r\n"), std::string::npos);

  auto setup = SetupWith(text);
  EnginePreferences loaded;
  EXPECT_TRUE(LoadEnginePreferences(*setup, loaded));
  EXPECT_EQ(loaded, preferences);
  EXPECT_FALSE(LoadEnginePreferences(*setup, loaded));
}

TEST_F(PreferencesSectionTest, CodesOutsideTheTablesAreNotWritten) {
  EnginePreferences preferences;
  preferences.newSoundFileFormat = 7;
  preferences.compConversion = -1;
  const std::string text = SavedText([&](IniFile& setup) { SaveEnginePreferences(setup, preferences); });
  EXPECT_EQ(text.find("NewSoundFileFormat"), std::string::npos);
  EXPECT_EQ(text.find("ConvertComp"), std::string::npos);
}

}  // namespace

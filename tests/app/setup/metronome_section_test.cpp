#include "app/setup/metronome_section.h"

#include <gtest/gtest.h>

#include "app/setup/path_placeholders.h"
#include "engine/settings/metronome_settings.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

class MetronomeSectionTest : public tarvik_test::SetupFileTest {
 protected:
  // Loads one key into default settings.
  MetronomeSettings LoadKey(const std::string& key, const std::string& value) {
    auto setup = SetupWith("[Metronome]\r\n" + key + "=" + value + "\r\n");
    MetronomeSettings settings;
    LoadMetronomeSettings(*setup, folders_, settings);
    return settings;
  }
  std::string SavedKey(const MetronomeSettings& settings, const std::string& key) {
    const std::string text = SavedText([&](IniFile& setup) { SaveMetronomeSettings(setup, folders_, settings); });
    const auto at = text.find("\r\n" + key + "=");
    if (at == std::string::npos) return "(missing)";
    const auto start = at + key.size() + 3;
    return text.substr(start, text.find("\r\n", start) - start);
  }
  PlaceholderFolders folders_{L"C:\\Users\\A\\Documents", L"C:\\Apps\\Tarvik\\", L""};
};

TEST_F(MetronomeSectionTest, ValuesAreClampedAndWrittenBack) {
  struct Case {
    const char* key;
    const char* value;
    int MetronomeSettings::*member;
    int stored;
    const char* written;
  };
  const Case cases[] = {
      {"MIDIChannelNo", "0", &MetronomeSettings::midiChannel, 0, "1"},
      {"MIDIChannelNo", "-3", &MetronomeSettings::midiChannel, 0, "1"},
      {"MIDIChannelNo", "17", &MetronomeSettings::midiChannel, 15, "16"},
      {"AudioChannelNo", "200", &MetronomeSettings::audioChannel, 126, "127"},
      {"GainBeat", "-10.006", &MetronomeSettings::gainBeat, -1001, "-10.01"},
      {"GainBeat", "-0.005", &MetronomeSettings::gainBeat, -1, "-0.01"},
      {"GainBar", "20", &MetronomeSettings::gainBar, 1200, "12.00"},
      {"GainBar", "-100", &MetronomeSettings::gainBar, -4800, "-48.00"},
      {"GainBar", "1e300", &MetronomeSettings::gainBar, 0, "0.00"},
      {"GainBar", "inf", &MetronomeSettings::gainBar, 0, "0.00"},
      {"GainBar", " 3.5dB", &MetronomeSettings::gainBar, 350, "3.50"},
      {"GainBeat", "loud", &MetronomeSettings::gainBeat, -1000, "-10.00"},
      {"VelocityBar", "0", &MetronomeSettings::velocityBar, 0, "0"},
      {"VelocityBar", "300", &MetronomeSettings::velocityBar, 127, "127"},
      {"RollBackBars", "150", &MetronomeSettings::rollBackBars, 99, "99"},
      {"RollBackBeats", "-1", &MetronomeSettings::rollBackBeats, 0, "0"},
      {"NoteBar", "C#3", &MetronomeSettings::noteBar, 61, "C#3"},
      {"NoteBar", "B-2", &MetronomeSettings::noteBar, 11, "B-2"},
      {"NoteBeat", "C-2", &MetronomeSettings::noteBeat, 0, "C-2"},
      {"NoteBeat", "G8", &MetronomeSettings::noteBeat, 127, "G8"},
  };
  for (const Case& c : cases) {
    const MetronomeSettings settings = LoadKey(c.key, c.value);
    EXPECT_EQ(settings.*c.member, c.stored) << c.key << "=" << c.value;
    EXPECT_EQ(SavedKey(settings, c.key), c.written) << c.key << "=" << c.value;
  }
}

TEST_F(MetronomeSectionTest, BooleansAreTrueOnlyForOne) {
  EXPECT_TRUE(LoadKey("UseAudio", "1").useAudio);
  EXPECT_FALSE(LoadKey("Stereo", "true").stereo);
  EXPECT_FALSE(LoadKey("Stereo", "11").stereo);
}

TEST_F(MetronomeSectionTest, LoadReportsOnlyChanges) {
  MetronomeSettings settings;
  settings.useMidi = true;
  settings.midiInterfaceId = L"Port \"1\"";
  settings.soundFolder = L"C:\\Users\\A\\Documents\\Clicks";
  settings.gainBeat = -1001;
  const std::string text = SavedText([&](IniFile& setup) { SaveMetronomeSettings(setup, folders_, settings); });
  EXPECT_NE(text.find("\r\nMIDIInterfaceID=\"Port \"1\"\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nSoundFolder=<Documents>\\Clicks\r\n"), std::string::npos);

  MetronomeSettings loaded;
  auto setup = SetupWith(text);
  EXPECT_TRUE(LoadMetronomeSettings(*setup, folders_, loaded));
  EXPECT_EQ(loaded, settings);
  EXPECT_FALSE(LoadMetronomeSettings(*setup, folders_, loaded));
}

}  // namespace

/*
 * Checks how a frame's settings are read from and written to setup files. Real files in a
 * temporary folder are opened as IniFile, LoadFrameSettings fills a FrameSettings from them and
 * SaveFrameSettings writes one back. The section name passed in is a prefix: the pages keep their
 * keys in sections such as WInspector or Window1Help. Load also reports whether it met any layout
 * keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "core/setup/ini_file.h"
#include "default_sections.h"
#include "pages/frame/frame_settings.h"
#include "tests/support/temp_folder.h"

namespace {

class FrameSettingsTest : public ::testing::Test {
 protected:
  // A setup file holding the text.
  std::wstring FileWith(const std::string& text) {
    const std::wstring path = folder_.Path(L"in.ini");
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before an IniFile opens it. A second call overwrites the same file.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
    return path;
  }
  std::wstring Path(const wchar_t* name) { return folder_.Path(name); }

  tarvik_test::TempFolder folder_;
};

// True only for a match at the very start, so the page sections that begin with AppWindow count as
// well.
bool IsFrameSection(const std::string& section) { return section.rfind("AppWindow", 0) == 0; }
// The window layout's own keys of the window section.
bool IsLayoutKey(const std::string& key) {
  return key == "WindowListIndex" || key == "WindowFrame" || key == "WindowPos";
}

}  // namespace

TEST_F(FrameSettingsTest, DefaultSectionsRoundTripWithEveryKey) {
  IniFile defaults(FileWith(kDefaultSections));
  FrameSettings settings;
  // The 3 is the number of profiles, so the numbers 0 to 2 are valid.
  const FrameSettingsRead read = LoadFrameSettings(defaults, "AppWindow", 3, settings);
  EXPECT_TRUE(read.layoutKeysRead);
  EXPECT_EQ(settings.arrangementProfile, 0);
  EXPECT_TRUE(settings.help.open);

  IniFile saved(Path(L"out.ini"));
  SaveFrameSettings(saved, "AppWindow", settings);
  std::map<std::string, std::string> written;
  for (const IniFile::KeyValue& entry : saved.AllEntries()) written[entry.section + "/" + entry.key] = entry.value;
  int compared = 0;
  for (const IniFile::KeyValue& entry : defaults.AllEntries()) {
    if (!IsFrameSection(entry.section) || IsLayoutKey(entry.key)) continue;
    const std::string key = entry.section + "/" + entry.key;
    // A key that was not saved reads as an empty string here, and so fails against a default that
    // has a value.
    EXPECT_EQ(written[key], entry.value) << key;
    ++compared;
  }
  // Keeps the test from passing because the loop skipped nearly everything.
  EXPECT_GT(compared, 30);  // the inspector's and the browser's keys among them
  saved.DiscardChanges();
  defaults.DiscardChanges();
}

TEST_F(FrameSettingsTest, ValuesAsRead) {
  struct Case {
    const char* text;
    std::int32_t arrangement;
    bool inspectorOpen;
    bool browserOpen;
    bool layoutKeys;
  };
  const Case cases[] = {
      // A negative number means none, as does one past the end.
      {"[W]\nArrangementProfileNo=-1\n", -1, false, false, false},
      {"[W]\nArrangementProfileNo=3\n", -1, false, false, false},
      {"[W]\nArrangementProfileNo=2x\n", 2, false, false, false},
      {"[W]\nArrangementProfileNo=abc\n", 1, false, false, false},  // no number: unchanged
      // The browser is read last and closes the inspector.
      {"[WInspector]\nPageOpen=1\n[WBrowser]\nPageOpen=1\n", 1, false, true, true},
      {"[WInspector]\nPageOpen=1\n", 1, true, false, true},
      {"[WStart]\nShowFileDetails=0\n", 1, false, false, false},
      {"[WStart]\nTileHeight=150\n", 1, false, false, true},
  };
  for (const Case& c : cases) {
    IniFile setup(FileWith(c.text));
    FrameSettings settings;
    // Starts at 1 so that a row expecting 1 shows that loading left the number alone. "2x" still
    // gives 2, from its leading digits.
    settings.arrangementProfile = 1;
    const FrameSettingsRead read = LoadFrameSettings(setup, "W", 3, settings);
    EXPECT_EQ(settings.arrangementProfile, c.arrangement) << c.text;
    EXPECT_EQ(settings.inspector.open, c.inspectorOpen) << c.text;
    EXPECT_EQ(settings.browser.open, c.browserOpen) << c.text;
    // PageOpen and TileHeight count as layout keys; ArrangementProfileNo and ShowFileDetails do
    // not.
    EXPECT_EQ(read.layoutKeysRead, c.layoutKeys) << c.text;
  }
}

TEST_F(FrameSettingsTest, ProfilesAreWrittenOnlyWhenSet) {
  FrameSettings settings;
  settings.soundProfile = 2;
  IniFile saved(Path(L"out.ini"));
  SaveFrameSettings(saved, "Window1", settings);
  // Only the sound profile was set, so no arrangement key appears, while page width and file
  // details are written with their defaults.
  EXPECT_FALSE(saved.GetValue("Window1", "ArrangementProfileNo"));
  EXPECT_EQ(saved.GetValue("Window1", "SoundProfileNo"), "2");
  EXPECT_EQ(saved.GetValue("Window1Help", "PageWidth"), "450");
  EXPECT_EQ(saved.GetValue("Window1Start", "ShowFileDetails"), "1");
  saved.DiscardChanges();
}

// The lowest height is 100: 99, 0 and -10 are all raised to it, and 260 stays.
TEST_F(FrameSettingsTest, TileHeightIsRaisedToTheLowestTileOnLoad) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"[WStart]\nTileHeight=0\n", 100},   {"[WStart]\nTileHeight=-10\n", 100},
      {"[WStart]\nTileHeight=99\n", 100},  {"[WStart]\nTileHeight=100\n", 100},
      {"[WStart]\nTileHeight=260\n", 260},
  };
  for (const auto& [text, height] : cases) {
    IniFile setup(FileWith(text));
    FrameSettings settings;
    LoadFrameSettings(setup, "W", 3, settings);
    EXPECT_EQ(settings.tileHeight, height) << text;
  }
}

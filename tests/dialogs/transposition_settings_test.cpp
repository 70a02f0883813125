// The Transpose section: hand-edited values held to their ranges, and what
// a save writes.
#include "dialogs/edit/transposition_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Loads small hand-written files into settings that already hold values, then saves a fresh pair
// and compares the file's exact bytes. Octaves are held to -6 to 6 and semitones to -12 to 12.
TEST(TranspositionSettingsTest, LoadsByTheRulesAndSavesBothKeys) {
  TempFolder folder;
  struct Case {
    const char* lines;
    std::int32_t octaves, semitones;
  } cases[] = {
      {"Octaves=2\r\nSemitones=-7\r\n", 2, -7},
      {"Octaves=9\r\nSemitones=-13\r\n", 6, -12},
      {"Octaves=-100\r\nSemitones=40\r\n", -6, 12},
      {"Octaves=up\r\n", 1, 3},  // unreadable or missing: kept
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::wstring path = folder.Path(L"t" + std::to_wstring(n++) + L".ini");
    WriteFileBytes(path, std::string("[Transpose]\r\n") + c.lines);
    IniFile file(path);
    // Starting from 1 and 3 makes a kept value visible: "up" can't be read and Semitones is
    // missing, so both must survive the load.
    TranspositionSettings s{1, 3};
    s.Load(file);
    EXPECT_EQ(s.octaves, c.octaves) << c.lines;
    EXPECT_EQ(s.semitones, c.semitones) << c.lines;
  }
  const std::wstring saved = folder.Path(L"saved.ini");
  {
    IniFile file(saved);
    TranspositionSettings{-2, 5}.Save(file);
    // The settings only fill the IniFile; this call writes it to disk, before the bytes are read.
    ASSERT_TRUE(file.Save());
  }
  EXPECT_EQ(ReadFileBytes(saved), "[Transpose]\r\nOctaves=-2\r\nSemitones=5\r\n");
  // Twelve semitones to the octave: -6 * 12 - 12 = -84, the lowest shift the ranges allow.
  EXPECT_EQ((TranspositionSettings{-6, -12}.Shift()), -84);
}

}  // namespace

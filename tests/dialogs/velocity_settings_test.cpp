// The AdjustVelocities1 section: the Clipboard option and the eight
// numbers held to their ranges, and what a save writes.
#include "dialogs/edit/velocity_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace velocity_settings_test {

// Loads a file with values outside their ranges, one that can't be read and some left out, then
// saves default settings and compares the exact bytes, which fixes the order of the keys too.
TEST(VelocitySettingsTest, LoadsByTheRulesAndSavesInFieldOrder) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"v.ini");
  WriteFileBytes(path, "[AdjustVelocities1]\r\nClipboard=1\r\nVelocity1=0\r\nVelocity2=200\r\nStrength1=-150\r\n"
                       "Offset2=-128\r\nRandomize1=101\r\nRandomize2=x\r\n");
  VelocitySettings s;
  // Differs from the default of 0, so a kept value can be told from one reset to the default.
  s.randomize2 = 7;
  {
    IniFile file(path);
    s.Load(file);
  }
  EXPECT_TRUE(s.clipboard);
  EXPECT_EQ(s.velocity1, 1) << "an attack is never 0";
  EXPECT_EQ(s.velocity2, 127);
  EXPECT_EQ(s.strength1, -100);
  EXPECT_EQ(s.offset2, -127);
  EXPECT_EQ(s.randomize1, 100);
  EXPECT_EQ(s.randomize2, 7) << "unreadable: kept";
  // Holds the field table to the struct: each entry's default must equal what a fresh
  // VelocitySettings has in that member.
  for (const VelocityField& field : kVelocityFields) EXPECT_EQ(VelocitySettings{}.*field.member, field.defaultValue);

  const std::wstring saved = folder.Path(L"saved.ini");
  {
    IniFile file(saved);
    VelocitySettings{}.Save(file);
    ASSERT_TRUE(file.Save());
  }
  EXPECT_EQ(ReadFileBytes(saved),
            "[AdjustVelocities1]\r\nClipboard=0\r\nVelocity1=100\r\nVelocity2=64\r\nStrength1=0\r\nStrength2=0\r\n"
            "Offset1=0\r\nOffset2=0\r\nRandomize1=0\r\nRandomize2=0\r\n");
}

}  // namespace velocity_settings_test

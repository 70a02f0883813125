// The AdjustTiming1 section: names for the grid and the mode, numbers held
// to the field ranges the dialog's edits and knobs share, and the grid list
// mapped to the grid codes the action snaps to.
#include "actions/timing/adjust_timing_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class AdjustTimingSettingsTest : public ::testing::Test {
 protected:
  AdjustTimingSettings Loaded(const std::string& lines) {
    const std::wstring path = folder_.Path(L"setup" + std::to_wstring(files_++) + L".ini");
    WriteFileBytes(path, "[AdjustTiming1]\r\n" + lines);
    IniFile file(path);
    AdjustTimingSettings settings;
    settings.Load(file);
    return settings;
  }
  std::string Saved(const AdjustTimingSettings& settings) {
    const std::wstring path = folder_.Path(L"saved" + std::to_wstring(files_++) + L".ini");
    {
      IniFile file(path);
      settings.Save(file);
      EXPECT_TRUE(file.Save());
    }
    return ReadFileBytes(path);
  }
  TempFolder folder_;
  int files_ = 0;
};

TEST_F(AdjustTimingSettingsTest, SavesNamesAndNumbersAndReadsThemBack) {
  AdjustTimingSettings written;
  written.gridChoice = 13;  // 1/8 triplet
  written.quantizeMode = quantize_mode::kStartAndEnd;
  written.startStrength = 40;
  written.sensitivityHigh = 70;
  written.endRandom = 12;
  written.swing = -30;
  const std::string text = Saved(written);
  EXPECT_EQ(text,
            "[AdjustTiming1]\r\nGrid=8T\r\nQuantizeMode=StartEnd\r\nStrength1=40\r\nStrength2=0\r\n"
            "Sensitivity1=0\r\nSensitivity2=70\r\nRandomize1=0\r\nRandomize2=12\r\nSwing=-30\r\n");
  const AdjustTimingSettings read = Loaded(text.substr(text.find('\n') + 1));
  EXPECT_EQ(read.gridChoice, 13);
  EXPECT_EQ(read.quantizeMode, quantize_mode::kStartAndEnd);
  for (const AdjustTimingField& field : kAdjustTimingFields) EXPECT_EQ(read.*field.member, written.*field.member) << field.key;
}

TEST_F(AdjustTimingSettingsTest, HandEditedValuesLoadByTheirRules) {
  const AdjustTimingSettings defaults;
  struct Case {
    const char* lines;
    std::int32_t gridChoice, mode, strength1, swing;
  } cases[] = {
      {"Grid=bar\r\nQuantizeMode=end\r\n", 1, quantize_mode::kEnd, 100, 0},
      {"Grid=16t\r\nQuantizeMode=STARTSETLENGTH\r\n", 14, quantize_mode::kStartSetLength, 100, 0},
      {"Grid=128D\r\n", 25, defaults.quantizeMode, 100, 0},
      // Only full names count: "4" is the quarter note, a mode has no number.
      {"Grid=16x\r\nQuantizeMode=Star\r\n", 0, defaults.quantizeMode, 100, 0},
      {"Grid=4\r\nQuantizeMode=1\r\n", 4, defaults.quantizeMode, 100, 0},
      {"Grid=Editors\r\nQuantizeMode=StartLengths\r\n", 0, defaults.quantizeMode, 100, 0},
      // Numbers are read as "%d" scans them and held to the field's range.
      {"Strength1=250\r\nSwing=-100\r\n", 0, defaults.quantizeMode, 100, -90},
      {"Strength1=-5\r\nSwing=95\r\n", 0, defaults.quantizeMode, 0, 90},
      {"Strength1= 42%\r\nSwing=-2147483649\r\n", 0, defaults.quantizeMode, 42, -90},
      {"Strength1=lots\r\nSwing=\r\n", 0, defaults.quantizeMode, 100, 0},
  };
  for (const Case& c : cases) {
    const AdjustTimingSettings s = Loaded(c.lines);
    EXPECT_EQ(s.gridChoice, c.gridChoice) << c.lines;
    EXPECT_EQ(s.quantizeMode, c.mode) << c.lines;
    EXPECT_EQ(s.startStrength, c.strength1) << c.lines;
    EXPECT_EQ(s.swing, c.swing) << c.lines;
  }
}

TEST_F(AdjustTimingSettingsTest, EveryFieldHoldsToItsRange) {
  for (const AdjustTimingField& field : kAdjustTimingFields) {
    const std::string key = field.key;
    EXPECT_EQ(Loaded(key + "=-1000\r\n").*field.member, field.minimum) << key;
    EXPECT_EQ(Loaded(key + "=1000\r\n").*field.member, field.maximum) << key;
    EXPECT_EQ(AdjustTimingSettings{}.*field.member, field.defaultValue) << key;
  }
}

TEST(GridChoiceTest, TheListMapsToItsCodesAndNames) {
  struct Case {
    std::int32_t choice;
    const char* name;
    std::int32_t code;
  } cases[] = {
      {0, "Editor", 0x24}, {1, "Bar", 0},    {2, "1", 16},     {6, "16", 20},   {9, "128", 23},
      {10, "1T", 32},      {12, "4T", 34},   {17, "128T", 39}, {18, "1D", 48},  {25, "128D", 55},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridChoiceSetupName(c.choice), c.name) << c.choice;
    EXPECT_EQ(GridChoiceCode(c.choice, 0x24), c.code) << c.choice;
    EXPECT_EQ(GridChoiceOfSetupName(c.name), c.choice) << c.name;
  }
}

}  // namespace

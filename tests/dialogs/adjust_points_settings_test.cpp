// The AdjustPoints1 section, the value mode a curve's parameter gives, the
// clipboard point in the mode's unit and what the raw-value action is given,
// run on a real curve.
#include "dialogs/edit/adjust_points_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/curves/adjust_points_action.h"
#include "core/setup/ini_file.h"
#include "model/devices/parameter.h"
#include "tests/actions/curves/curve_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace adjust_points_settings_test {

// Follows the settings from the setup file to the points of a curve. Loading repairs unusable
// numbers and saving writes them in a fixed order; the curve's parameter then selects one of three
// modes. The mode picks its own target and offset out of the settings and turns them into raw
// values, which the last test gives to the real action. Raw values run from 0 to this constant,
// which is 2^31 and so needs a type wider than 32 signed bits.
constexpr std::int64_t kFull = std::int64_t{1} << 31;

TEST(AdjustPointsSettingsTest, LoadsByTheRulesAndSavesInFieldOrder) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"p.ini");
  WriteFileBytes(path, "[AdjustPoints1]\r\nValuePercent=150\r\nValueMIDI=x\r\nValueDecibel=-200\r\nStrength=-12.5\r\n"
                       "OffsetMIDI= 2.5e1\r\nOffsetDecibel=nan\r\nRandomize=-inf\r\n");
  // The fields start with values that are neither defaults nor in the file. A default afterwards
  // therefore shows that loading replaced the number instead of leaving it alone.
  AdjustPointsSettings s;
  s.clipboard = true;
  s.valueMidi = 5;
  s.offsetPercent = 33;
  s.offsetDecibel = 7;
  {
    IniFile file(path);
    s.Load(file);
  }
  EXPECT_TRUE(s.clipboard) << "a missing Clipboard key leaves the option";
  // Out of range is held to the nearer end, 150 to 100 and the -200 decibels to -140, while text
  // that is no number gives the default.
  EXPECT_EQ(s.valuePercent, 100);
  EXPECT_EQ(s.valueMidi, 127) << "unreadable: the default";
  EXPECT_EQ(s.valueDecibel, -140);
  EXPECT_EQ(s.strength, -12.5) << "decimals are kept as read";
  EXPECT_EQ(s.offsetPercent, 0) << "missing: the default";
  // A leading space and an exponent are accepted: 2.5e1 is 25.
  EXPECT_EQ(s.offsetMidi, 25);
  EXPECT_EQ(s.offsetDecibel, 0) << "NaN is no number";
  EXPECT_EQ(s.randomize, 0);
  // The table and the initial values in the struct state the defaults separately; this keeps the
  // two from drifting apart.
  for (const AdjustPointsField& field : kAdjustPointsFields)
    EXPECT_EQ(AdjustPointsSettings{}.*field.member, field.defaultValue) << field.key;

  AdjustPointsSettings written;
  written.clipboard = true;
  written.valueMidi = 63.5;
  written.valueDecibel = -18.0618;
  written.offsetPercent = -0.25;
  const std::wstring saved = folder.Path(L"saved.ini");
  {
    IniFile file(saved);
    written.Save(file);
    // The settings' own Save only fills the file object; this call writes it to disk.
    ASSERT_TRUE(file.Save());
  }
  // Compares bytes, so the order of keys, the line ends and the number format are all fixed: no
  // trailing zeros, and no decimals for whole numbers.
  EXPECT_EQ(ReadFileBytes(saved),
            "[AdjustPoints1]\r\nClipboard=1\r\nValuePercent=100\r\nValueMIDI=63.5\r\nValueDecibel=-18.0618\r\n"
            "Strength=0\r\nOffsetPercent=-0.25\r\nOffsetMIDI=0\r\nOffsetDecibel=0\r\nRandomize=0\r\n");
  AdjustPointsSettings back;
  {
    IniFile file(saved);
    back.Load(file);
  }
  for (const AdjustPointsField& field : kAdjustPointsFields)
    EXPECT_EQ(back.*field.member, written.*field.member) << field.key;
  EXPECT_TRUE(back.clipboard);
}

class AdjustPointsModeTest : public ModelTest {};

TEST_F(AdjustPointsModeTest, TheCurvesParameterChoosesTheMode) {
  struct Case {
    const char* name;
    std::function<void(Parameter&)> make;
    AdjustPointsMode mode;
  };
  const Case cases[] = {
      {"level", [&](Parameter& p) { p.SetKind(token, parameter_kind::kLevel); }, AdjustPointsMode::kDecibel},
      {"send", [&](Parameter& p) { p.SetKind(token, parameter_kind::kSend); }, AdjustPointsMode::kDecibel},
      {"volume controller", [&](Parameter& p) { p.SetMidiMessage(token, 0xB0, 7); }, AdjustPointsMode::kMidi},
      {"pitch bend", [&](Parameter& p) { p.SetMidiMessage(token, 0xE0, 0); }, AdjustPointsMode::kPercent},
      {"plug-in", [&](Parameter& p) { p.SetKind(token, parameter_kind::kPlugin); }, AdjustPointsMode::kPercent},
      {"pan", [&](Parameter& p) { p.SetKind(token, parameter_kind::kPan); }, AdjustPointsMode::kPercent},
  };
  for (const Case& c : cases) {
    Parameter p;
    c.make(p);
    EXPECT_EQ(AdjustPointsModeOf(&p), c.mode) << c.name;
  }
  // A curve without a parameter is valid input and gets percent.
  EXPECT_EQ(AdjustPointsModeOf(nullptr), AdjustPointsMode::kPercent);
}

TEST(AdjustPointsValuesTest, APointInTheModesUnit) {
  struct Case {
    std::uint32_t value;
    // Percent and MIDI are linear, but decibels follow 60 * log10(value / full): half the range
    // gives 60 * -0.30103, about -18.06. Zero has no logarithm and gets the floor of -140, as does
    // 1, which would come to about -560.
    double decibels, midi, percent;
  };
  const Case cases[] = {
      {0, -140, 0, 0},
      {1, -140, 127.0 / kFull, 100.0 / kFull},  // far below the floor
      {1u << 30, -18.061799739838872, 63.5, 50},
      {1u << 31, 0, 127, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(PointValueInMode(AdjustPointsMode::kDecibel, c.value), c.decibels);
    EXPECT_DOUBLE_EQ(PointValueInMode(AdjustPointsMode::kMidi, c.value), c.midi);
    EXPECT_DOUBLE_EQ(PointValueInMode(AdjustPointsMode::kPercent, c.value), c.percent);
  }
}

TEST(AdjustPointsValuesTest, TheModesFieldsInValueUnits) {
  AdjustPointsSettings s;
  s.valuePercent = 75;
  s.offsetPercent = -100;
  s.valueMidi = 127;
  s.offsetMidi = 63.5;
  s.strength = 49.6;
  s.randomize = 12.4;
  const AdjustPointsArguments percent = PointsArgumentsOf(s, AdjustPointsMode::kPercent);
  EXPECT_EQ(percent.target, kFull * 3 / 4);
  // The offset is signed and can reach the full scale downwards, so it does not fit the points'
  // unsigned type.
  EXPECT_EQ(percent.offset, -kFull);
  EXPECT_EQ(percent.strength, 50) << "the strength is rounded";
  EXPECT_EQ(percent.randomize, 12);
  const AdjustPointsArguments midi = PointsArgumentsOf(s, AdjustPointsMode::kMidi);
  EXPECT_EQ(midi.target, kFull);
  // 63.5 of 127 is exactly half the scale.
  EXPECT_EQ(midi.offset, kFull / 2);
}

using AdjustPointsOnACurveTest = CurveTest;

TEST_F(AdjustPointsOnACurveTest, APercentTargetPullsEveryPointByTheStrength) {
  struct Case {
    double strength;
    // A point moves by the strength's share of its distance to 0x60000000. At 50 the point at
    // 0x40000000 gains half of 0x20000000 and lands on 0x50000000. At -100 it moves away by the
    // whole distance to 0x20000000, while the outer points would leave the range and stop at its
    // ends.
    std::vector<std::uint32_t> expected;  // of the points at 0, 50 % and 100 %
  };
  const Case cases[] = {
      {100, {0x60000000, 0x60000000, 0x60000000}},  // every point at 75 %
      {50, {0x30000000, 0x50000000, 0x70000000}},   // half the way to 75 %
      {-100, {0, 0x20000000, 0x80000000}},          // twice as far, held to the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    ClearCurve();
    Point(0, 0, 0, true);
    Point(10, 0x40000000, 0, true);
    Point(20, 0x80000000, 0, true);
    AdjustPointsSettings s;
    s.valuePercent = 75;
    s.strength = c.strength;
    const AdjustPointsArguments a = PointsArgumentsOf(s, AdjustPointsMode::kPercent);
    auto* adjust = Do(std::make_unique<AdjustPointsAction>(token, *curve));
    // The action is handed over first and computed afterwards through the returned pointer, with
    // the arguments already in raw units.
    adjust->Compute(token, *curve, a.target, a.strength, a.offset, a.randomize, 1);
    EXPECT_EQ(Values(), c.expected);
    curve->History().Clear();
  }
}

}  // namespace adjust_points_settings_test

// The AdjustSoundEvents1 section and the blocks the values give: the load
// rules, each field held to the one range its edit and knob share, the
// bytes a save writes, and the gain, pan and fade results per event.
#include "dialogs/edit/sound_event_adjust_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace sound_event_adjust_settings_test {

using S = SoundEventAdjustSettings;

// Writes the lines under the section's heading to a temporary file and loads them over a copy of
// `before`. Passing values in `before` shows which of them a load keeps and which it resets.
S Loaded(const std::string& text, const S& before = S{}) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"s.ini");
  WriteFileBytes(path, "[AdjustSoundEvents1]\r\n" + text);
  S s = before;
  IniFile file(path);
  s.Load(file);
  return s;
}

TEST(SoundEventAdjustSettingsTest, LoadsByTheRulesWithinTheRangesTheFieldsShare) {
  S before;
  // These three start away from what a plain load would give, so that the checks can tell a value
  // that was kept from one that was reset.
  before.clipboard = true;
  before.panOn = true;
  before.gain = -300;
  const S s = Loaded(
      "Gain=x\r\nStrength=-150\r\nOffset=4000\r\nPan=101\r\nFadeInTime=5000000\r\nFadeInX1=-3\r\n"
      "FadeOutX2=55\r\nEnableFadeInTime=1\r\nEnableFadeOutCurve=yes\r\n",
      before);
  EXPECT_TRUE(s.clipboard) << "a missing Clipboard key leaves the option";
  EXPECT_EQ(s.gain, 0) << "unreadable: the default";
  // A number that can be read but lies outside its range goes to the nearer end, -150 to -100
  // here, while an unreadable one takes the default.
  EXPECT_EQ(s.strength, -100);
  EXPECT_EQ(s.offset, 4000) << "+40 dB: the offset reaches +48 dB in the edit, the knob and the file alike";
  EXPECT_EQ(s.pan, 100);
  EXPECT_EQ(s.fadeInTime, kLongestFade) << "an hour at most";
  EXPECT_EQ(s.fadeInX1, 0);
  EXPECT_EQ(s.fadeOutX2, 55);
  EXPECT_TRUE(s.fadeInTimeOn);
  EXPECT_FALSE(s.fadeOutCurveOn) << "only \"1\" enables";
  EXPECT_FALSE(s.panOn) << "a missing enable key is off";
  // The table and the struct each state the defaults, and this loop holds them together: a new
  // settings object must equal the table's default, which must itself lie within the field's
  // range.
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) {
    EXPECT_EQ(S{}.*field.member, field.defaultValue) << field.key;
    EXPECT_LE(field.minimum, field.defaultValue) << field.key;
    EXPECT_GE(field.maximum, field.defaultValue) << field.key;
  }
}

TEST(SoundEventAdjustSettingsTest, SavesTheOptionTheEnableKeysThenTheNumbersAndReadsThemBack) {
  S s;
  s.gain = -600;
  s.offset = 4800;
  s.pan = -30;
  s.fadeInTime = 125;
  s.fadeOutX1 = 40;
  s.panOn = true;
  s.fadeOutCurveOn = true;
  TempFolder folder;
  const std::wstring path = folder.Path(L"saved.ini");
  {
    IniFile file(path);
    // Save on the settings puts the keys into the IniFile object; the file's own Save then writes
    // them to the disk. The block ends that object's life before the bytes are read.
    s.Save(file);
    ASSERT_TRUE(file.Save());
  }
  // Comparing bytes fixes the order of the keys, the line ends and the fact that zero values are
  // written too, which matters because a missing Clipboard key would leave the old option in place
  // on the next load.
  EXPECT_EQ(ReadFileBytes(path),
            "[AdjustSoundEvents1]\r\nClipboard=0\r\nEnablePan=1\r\nEnableFadeInTime=0\r\nEnableFadeInCurve=0\r\n"
            "EnableFadeOutTime=0\r\nEnableFadeOutCurve=1\r\nGain=-600\r\nStrength=0\r\nOffset=4800\r\nPan=-30\r\n"
            "FadeInTime=125\r\nFadeInX1=0\r\nFadeInX2=0\r\nFadeOutTime=0\r\nFadeOutX1=40\r\nFadeOutX2=0\r\n");
  S back;
  IniFile file(path);
  back.Load(file);
  for (const SoundEventAdjustField& field : kSoundEventAdjustFields) {
    EXPECT_EQ(back.*field.member, s.*field.member) << field.key;
    // A field without an enable key has a null member pointer here, which must not be applied to
    // an object.
    if (field.enabled != nullptr) {
      EXPECT_EQ(back.*field.enabled, s.*field.enabled) << field.key;
    }
  }
}

// The old block has a value in most fields, so a field that is changed by mistake shows up as a
// difference from it.
TEST(SoundEventAdjustSettingsTest, EachEventGetsTheGainPanAndFadesTheValuesGive) {
  SoundEventFade old;
  old.gain = -200;
  old.pan = 20;
  old.fadeIn = 100;
  old.fadeOut = 200;
  old.fadeInCurve[0] = 7;
  struct Case {
    const char* name;
    S s;
    SoundEventFade expected;
  };
  // Settings start from the defaults and the expected block from `old`, so a case names just what
  // differs. Whatever it leaves out must come through unchanged.
  const auto with = [](auto change) {
    S s;
    change(s);
    return s;
  };
  const auto block = [&](auto change) {
    SoundEventFade f = old;
    change(f);
    return f;
  };
  // Strength moves the old gain towards the set one by that percentage, then the offset is added
  // and the sum is held to the limits. Halfway from -200 to -600 is -400; at full strength -600 +
  // 300 = -300; with strength 0, -200 + 4800 = 4600 stops at the ceiling. In the last case
  // fadeInX1 has no effect, because its curve is not enabled, and the old 7 stays.
  const Case cases[] = {
      {"strength 100 to -6 dB", with([](S& s) { s.strength = 100, s.gain = -600; }),
       block([](SoundEventFade& f) { f.gain = -600; })},
      {"and 3 dB up", with([](S& s) { s.strength = 100, s.gain = -600, s.offset = 300; }),
       block([](SoundEventFade& f) { f.gain = -300; })},
      {"halfway", with([](S& s) { s.strength = 50, s.gain = -600; }), block([](SoundEventFade& f) { f.gain = -400; })},
      {"48 dB down stops at the floor", with([](S& s) { s.offset = -4800; }),
       block([](SoundEventFade& f) { f.gain = kGainFloor; })},
      {"48 dB up stops at +12 dB", with([](S& s) { s.offset = 4800; }),
       block([](SoundEventFade& f) { f.gain = kGainCeiling; })},
      {"pan off keeps the pan", with([](S& s) { s.pan = -100; }), old},
      {"pan on", with([](S& s) { s.pan = -100, s.panOn = true; }), block([](SoundEventFade& f) { f.pan = -100; })},
      {"12.5 ms fade-in at 48 kHz", with([](S& s) { s.fadeInTime = 125, s.fadeInTimeOn = true; }),
       block([](SoundEventFade& f) { f.fadeIn = 600; })},
      {"curves where enabled", with([](S& s) { s.fadeOutX1 = 30, s.fadeOutX2 = 60, s.fadeOutCurveOn = true, s.fadeInX1 = 90; }),
       block([](SoundEventFade& f) { f.fadeOutCurve[0] = 30, f.fadeOutCurve[1] = 60; })},
  };
  // Fade times are in tenths of a millisecond and need the rate to become frames: 125 x 48000 /
  // 10000 = 600.
  for (const Case& c : cases) EXPECT_EQ(c.s.Adjusted(old, 48000), c.expected) << c.name;
}

TEST(SoundEventAdjustSettingsTest, ACopiedEventGivesItsValuesButNotStrengthOrOffset) {
  SoundEventFade copied;
  copied.gain = -450;
  copied.pan = 15;
  copied.fadeIn = 600;
  copied.fadeOut = 48000;
  copied.fadeInCurve[1] = 25;
  S s;
  s.strength = 70;
  s.offset = 100;
  // The reverse of Adjusted's conversion: 600 frames x 10000 / 48000 = 125. Strength and offset
  // say how to change an event and have no counterpart in its fade block, so they keep their 70
  // and 100.
  s.TakeFrom(copied, 48000);
  EXPECT_EQ(s.gain, -450);
  EXPECT_EQ(s.pan, 15);
  EXPECT_EQ(s.fadeInTime, 125) << "12.5 ms";
  EXPECT_EQ(s.fadeOutTime, 10000) << "one second";
  EXPECT_EQ(s.fadeInX2, 25);
  EXPECT_EQ(s.strength, 70);
  EXPECT_EQ(s.offset, 100);
}

}  // namespace sound_event_adjust_settings_test

/*
 * Checks the mixer descriptor, the one with the longest section: dock, fader and control modes,
 * numbers, booleans and a run of strip flags. Most tests load a few lines over a fresh mixer and
 * look at its settings, so every key not named keeps its default. The others set fields directly
 * and examine the saved text. Loading and saving treat odd values differently: a load may keep the
 * old setting, while a save has to write something for every key.
 */
#include "editor/profiles/mixer_region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/region_kinds.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using MixerRegionTypeTest = tarvik_test::RegionSectionTest;

// This is compared as one text, so the order of the keys and the exact form of the values count,
// such as the four decimals of the zoom factor. A new mixer setting that is saved must be added
// here at its place.
constexpr const char* kDefaultKeys =
    "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=400\r\nMinMeterHeight=130\r\nMasterDockMode=Left\r\n"
    "BusDockMode=0\r\nFaderMode=Slider\r\nControlType=SliderPopup\r\nTitleBar=1\r\nScrollbarAlways=0\r\n"
    "FocusFrame=1\r\nLastMinimized=0\r\nLastNormalHeight=0\r\nZoomFactor=1.0000\r\nMinimizeAudioTracks=0\r\n"
    "MinimizeMIDITracks=0\r\nMinimizeParamTracks=0\r\nExpandAllGroups=0\r\nShowEditor=1\r\nShowChain=1\r\n"
    "ShowNewEffect=1\r\nShowBypass=0\r\nShowSource=1\r\nShowInput=1\r\nShowGain=1\r\nShowPan=1\r\nShowSend=1\r\n"
    "ShowGrid=0\r\nShowPeakHold=1\r\nShowLatency=0\r\n";

TEST_F(MixerRegionTypeTest, TheFactoryMakesAMixerThatWritesEveryKeyOnceInOrder) {
  const auto made = RegionTypeFactoryById(static_cast<int>(RegionKind::kMixer));
  auto* mixer = dynamic_cast<MixerRegionType*>(made.get());
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->Key(), "Mixer");
  EXPECT_EQ(mixer->DisplayName(), L"Mixer");
  EXPECT_EQ(Written(*mixer), kDefaultKeys);
  // A section holding only the written keys reads back to the same text:
  // none is kept a second time as an unknown key.
  MixerRegionType again;
  LoadFrom(again, kDefaultKeys);
  EXPECT_EQ(Written(again), kDefaultKeys);
}

TEST_F(MixerRegionTypeTest, EnumerationsMatchTheWholeValueRegardlessOfCase) {
  struct Case {
    const char* line;
    MixerDockMode master;
    MixerFaderMode fader;
    MixerControlType control;
  };
  const MixerDockMode left = MixerDockMode::kLeft;
  const MixerFaderMode slider = MixerFaderMode::kSlider;
  const MixerControlType popup = MixerControlType::kSliderPopup;
  const Case cases[] = {
      {"MasterDockMode=left", left, slider, popup},
      {"MasterDockMode=RIGHT", MixerDockMode::kRight, slider, popup},
      {"MasterDockMode=Leftmost", MixerDockMode::kNone, slider, popup},
      {"MasterDockMode=0", MixerDockMode::kNone, slider, popup},
      {"FaderMode=effectchain", left, MixerFaderMode::kEffectChain, popup},
      {"FaderMode=Sliders", left, slider, popup},  // unknown: unchanged
      {"ControlType=Slider", left, slider, popup},  // not a pan control: unchanged
      {"ControlType=dial", left, slider, MixerControlType::kDial},
      {"ControlType=SliderReadout", left, slider, MixerControlType::kSliderReadout},
  };
  // An unknown dock name such as Leftmost gives kNone and does not keep the default left, whereas
  // unknown fader and control names change nothing.
  for (const Case& c : cases) {
    MixerRegionType mixer;
    LoadFrom(mixer, std::string(c.line) + "\r\n");
    EXPECT_EQ(mixer.settings.masterDockMode, c.master) << c.line;
    EXPECT_EQ(mixer.settings.faderMode, c.fader) << c.line;
    EXPECT_EQ(mixer.settings.controlType, c.control) << c.line;
  }
}

// The casts make values that have no name of their own. Fader and control then both save as
// SliderReadout, and dock mode 5 saves as 0, the text that loads as kNone.
TEST_F(MixerRegionTypeTest, ValuesOutsideTheNamesSaveAsTheLastName) {
  MixerRegionType mixer;
  mixer.settings.controlType = static_cast<MixerControlType>(2);
  mixer.settings.faderMode = static_cast<MixerFaderMode>(9);
  mixer.settings.busDockMode = static_cast<MixerDockMode>(5);
  const std::string written = Written(mixer);
  EXPECT_NE(written.find("ControlType=SliderReadout\r\n"), std::string::npos);
  EXPECT_NE(written.find("FaderMode=SliderReadout\r\n"), std::string::npos);
  EXPECT_NE(written.find("BusDockMode=0\r\n"), std::string::npos);
}

TEST_F(MixerRegionTypeTest, NumbersAndBooleansReadAsTheSetupFormsSay) {
  MixerRegionType mixer;
  // TitleBar is on by default, so true switches it off, as only 1 means on. 212px reads as 212,
  // and abc leaves the default of 130.
  LoadFrom(mixer, "MinMeterHeight=abc\r\nLastNormalHeight=212px\r\nTitleBar=true\r\nFocusFrame=1\r\n"
                  "ScrollbarAlways=1\r\nZoomFactor=7\r\n");
  EXPECT_EQ(mixer.settings.minMeterHeight, 130);
  EXPECT_EQ(mixer.settings.lastNormalHeight, 212);
  EXPECT_FALSE(mixer.settings.titleBar);
  EXPECT_TRUE(mixer.settings.focusFrame);
  EXPECT_TRUE(mixer.settings.scrollbarAlways);
  EXPECT_EQ(mixer.settings.zoomFactor, 7.0);  // no range check in the descriptor
  EXPECT_NE(Written(mixer).find("ZoomFactor=7.0000\r\n"), std::string::npos);
}

// A number too large for a double, such as 1e999, is refused like the spelled-out infinities. The
// start of 1.5 differs from the default 1.0, so a refusal that reset the factor would be noticed.
TEST_F(MixerRegionTypeTest, AZoomThatIsNoFiniteNumberIsRefused) {
  for (const char* text : {"nan", "inf", "-INF", "1e999", "NaN(1)", "x1.5"}) {
    MixerRegionType mixer;
    mixer.settings.zoomFactor = 1.5;
    LoadFrom(mixer, std::string("ZoomFactor=") + text + "\r\n");
    EXPECT_EQ(mixer.settings.zoomFactor, 1.5) << text;
  }
  MixerRegionType mixer;
  // A leading blank and an exponent are accepted: 0.25e1 is 2.5, which a double holds exactly, so
  // comparing with equality works.
  LoadFrom(mixer, "ZoomFactor= 0.25e1\r\n");
  EXPECT_EQ(mixer.settings.zoomFactor, 2.5);
}

TEST_F(MixerRegionTypeTest, TheSixteenFlagsAreOneRunInKeyOrderAndCloneKeepsThem) {
  static_assert(sizeof(MixerStripFlags) == 16);
  MixerRegionType mixer;
  mixer.lastHeight = 333;
  // A save keeps four decimals, so this value must fit in them: 0.55 is written as 0.5500 and
  // reads back equal, but 0.12345 would not survive the reread below.
  mixer.settings.zoomFactor = 0.55;
  // The pattern sets flags 0, 3, 6, 9, 12 and 15 in key order. MinimizeMIDITracks is flag 1 and so
  // is on only through the load, while ShowBypass, flag 7, stays off.
  for (std::size_t i = 0; i < kStripFlagCount; ++i) mixer.settings.stripFlags[i] = i % 3 == 0;
  LoadFrom(mixer, "MinimizeMIDITracks=1\r\nShowLatency=1\r\n");
  EXPECT_TRUE(mixer.settings.stripFlags[kMinimizeMidiTracks]);
  EXPECT_TRUE(mixer.settings.Shows(kShowLatency));
  EXPECT_TRUE(mixer.settings.Shows(kShowInput));  // flag 9: set by the pattern
  EXPECT_FALSE(mixer.settings.Shows(kShowBypass));
  const auto copy = mixer.Clone();
  auto* mixerCopy = dynamic_cast<MixerRegionType*>(copy.get());
  ASSERT_NE(mixerCopy, nullptr);
  EXPECT_EQ(mixerCopy->settings, mixer.settings);
  EXPECT_EQ(Written(*copy), Written(mixer));
  // The clone copies in memory; this second mixer takes the way through the saved text, and both
  // must end with equal settings.
  MixerRegionType reread;
  LoadFrom(reread, Written(mixer));
  EXPECT_EQ(reread.settings, mixer.settings);
}

}  // namespace

/*
 * Checks the tracks region's defaults, its reading of hand-edited values, and its cloning. Most
 * tests load key lines into a region, then look at its fields or at the text it saves. Loading
 * changes a region in place, so what a missing or unreadable key leaves behind depends on the
 * values set before it.
 */
#include "editor/profiles/tracks_region_type.h"

#include <gtest/gtest.h>

#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using TracksRegionTypeTest = tarvik_test::RegionSectionTest;

// Serves both as the expected save of an untouched region and as input to load again, so the order
// and line ends must match the writer exactly.
constexpr const char* kDefaultKeys =
    "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nTrackSpace=3\r\nControlType=SliderPopup\r\n"
    "MeterMode=Vertical\r\nShowChain=1\r\nShowSourceSelector=1\r\nShowInputSelector=1\r\nMinimumFit=0\r\n"
    "ShowColorBar=0\r\nShowEventHeaders=0\r\nShowEventNames=1\r\nShowFadeCurves=1\r\nShowCurvePoints=0\r\n";

TEST_F(TracksRegionTypeTest, AnEmptySectionGivesTheDefaultsAndASaveWritesEveryKeyOnce) {
  TracksRegionType tracks;
  LoadFrom(tracks, "");
  EXPECT_EQ(tracks.trackSpace, 3);
  EXPECT_EQ(tracks.controlType, TrackControlType::kSliderPopup);
  EXPECT_EQ(tracks.meterMode, TrackMeterMode::kVertical);
  EXPECT_EQ(Written(tracks), kDefaultKeys);
  // Read back from what it wrote, nothing is written twice.
  LoadFrom(tracks, kDefaultKeys);
  EXPECT_EQ(Written(tracks), kDefaultKeys);
  EXPECT_EQ(tracks.DisplayName(), L"Tracks");
  EXPECT_EQ(tracks.Key(), "Tracks");
}

TEST_F(TracksRegionTypeTest, HandEditedValues) {
  struct Case {
    const char* lines;
    std::int32_t space;
    TrackControlType control;
    TrackMeterMode meter;
    bool chain;
    bool colorBar;
  };
  // Every case starts from space 7, Dial, Horizontal, chain on, colour bar on.
  const Case cases[] = {
      {"ControlType=slider\r\n", 7, TrackControlType::kSlider, TrackMeterMode::kHorizontal, true, true},
      {"ControlType=Sliders\r\nMeterMode=vertical\r\n", 7, TrackControlType::kDial, TrackMeterMode::kVertical, true,
       true},
      {"MeterMode=Diagonal\r\n", 7, TrackControlType::kDial, TrackMeterMode::kNone, true, true},
      {"MeterMode=\r\nControlType=\r\n", 7, TrackControlType::kDial, TrackMeterMode::kNone, true, true},
      {"ShowChain=true\r\nShowColorBar=01\r\n", 7, TrackControlType::kDial, TrackMeterMode::kHorizontal, false,
       false},
      {"TrackSpace=x\r\nShowChain=1\r\n", 7, TrackControlType::kDial, TrackMeterMode::kHorizontal, true, true},
      {"TrackSpace= 12px\r\nControlType=SLIDERREADOUT\r\n", 12, TrackControlType::kSliderReadout,
       TrackMeterMode::kHorizontal, true, true},
      // Held to the tallest row, as every use of it expects.
      {"TrackSpace=2147483647\r\n", 1000, TrackControlType::kDial, TrackMeterMode::kHorizontal, true, true},
      {"TrackSpace=-7\r\n", 0, TrackControlType::kDial, TrackMeterMode::kHorizontal, true, true},
  };
  for (const Case& c : cases) {
    TracksRegionType tracks;
    // These starting values differ from the defaults of 3, SliderPopup, Vertical and no colour
    // bar, so a value that was kept can be told from one that was reset. showChain is on by
    // default and needs no setting.
    tracks.trackSpace = 7;
    tracks.controlType = TrackControlType::kDial;
    tracks.meterMode = TrackMeterMode::kHorizontal;
    tracks.showColorBar = true;
    LoadFrom(tracks, c.lines);
    // Leading digits are enough, so " 12px" gives 12, while "x" has none and keeps 7. Numbers
    // outside 0 to 1000 are moved to the nearer end: -7 becomes 0.
    EXPECT_EQ(tracks.trackSpace, c.space) << c.lines;
    // An unknown or empty control type keeps the earlier one, here Dial.
    EXPECT_EQ(tracks.controlType, c.control) << c.lines;
    // Unlike the control type, an unknown or empty meter mode becomes kNone; only a missing key
    // keeps Horizontal.
    EXPECT_EQ(tracks.meterMode, c.meter) << c.lines;
    // Only "1" means on: "true" turns the chain off, though it was on before.
    EXPECT_EQ(tracks.showChain, c.chain) << c.lines;
    EXPECT_EQ(tracks.showColorBar, c.colorBar) << c.lines;
  }
}

TEST_F(TracksRegionTypeTest, ACloneIsIndependentAndKeepsTheKeysItDoesNotKnow) {
  TracksRegionType tracks;
  LoadFrom(tracks, "MinHeight=40\r\nTrackSpace=5\r\nMeterMode=None\r\nShowCurvePoints=1\r\nLaneStyle=2\r\n");
  auto copy = tracks.Clone();
  // The cast is unchecked and relies on Clone returning the same type as its source. The clone
  // belongs to copy, so the reference is valid only as long as copy is.
  auto& clone = static_cast<TracksRegionType&>(*copy);
  // Compared before either side changes, so this shows that the unknown LaneStyle was copied too.
  EXPECT_EQ(Written(clone), Written(tracks));
  clone.trackSpace = 9;
  clone.showCurvePoints = false;
  EXPECT_EQ(tracks.trackSpace, 5);
  EXPECT_TRUE(tracks.showCurvePoints);
  // LastHeight was not given and is saved as 40, the MinHeight, where the default region saves 0
  // for both. LaneStyle follows the known keys.
  EXPECT_EQ(Written(tracks),
            "MinHeight=40\r\nMaxHeight=9999\r\nLastHeight=40\r\nTrackSpace=5\r\nControlType=SliderPopup\r\n"
            "MeterMode=None\r\nShowChain=1\r\nShowSourceSelector=1\r\nShowInputSelector=1\r\nMinimumFit=0\r\n"
            "ShowColorBar=0\r\nShowEventHeaders=0\r\nShowEventNames=1\r\nShowFadeCurves=1\r\nShowCurvePoints=1\r\n"
            "LaneStyle=2\r\n");
}

}  // namespace

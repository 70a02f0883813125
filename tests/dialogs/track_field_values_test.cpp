// What the track dialogs' fields mean: levels typed in dB, pan texts and
// the meter list's entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogs/properties/track_field_values.h"
#include "model/tracks/track.h"

namespace {

// A level is decibels * 100. The halves show the rounding: 0.5 becomes 1 and -0.5 becomes -1,
// where rounding half up would give 0 for the negative one. Infinities go to the end on their
// side, and NaN goes to the lowest level.
TEST(TrackFieldValues, LevelsAreHundredthsRoundedHalfAwayFromZeroWithinTheirRange) {
  struct Case {
    double decibels;
    int level;
  } cases[] = {
      {0.0, 0},       {-3.255, -326}, {3.255, 326},        {0.005, 1},
      {-0.005, -1},   {0.29, 29},     {-0.29, -29},        {12.0, kMaxLevel},
      {20.0, kMaxLevel}, {-48.0, kMinLevel}, {-100.0, kMinLevel},
      {std::numeric_limits<double>::infinity(), kMaxLevel},
      {-std::numeric_limits<double>::infinity(), kMinLevel},
      {std::nan(""), kMinLevel},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelFromDecibels(c.decibels), c.level) << c.decibels;
}

// The letter gives the side, in either case and before or after the amount; alone it means fully
// to that side. R150 is held to 100, and an empty text is the centre.
TEST(TrackFieldValues, PanTextsGiveTheirSideAndAmount) {
  struct Case {
    const wchar_t* text;
    int pan;
  } cases[] = {{L"C", 0}, {L"L", -100}, {L"r", 100}, {L"R150", 100}, {L"L5", -5}, {L"30L", -30}, {L"", 0}};
  for (const Case& c : cases) EXPECT_EQ(PanFromText(c.text), c.pan) << c.text;
}

TEST(TrackFieldValues, EachMeterFlagPairHasItsEntryAndUnknownEntriesAreDisabled) {
  for (int i = 0; i < 4; ++i) {
    const MeterMode mode = MeterModeAt(i);
    // Getting i back for all four entries also proves that no two entries share a flag pair.
    EXPECT_EQ(MeterModeIndex(mode.peak, mode.rms), i);
  }
  EXPECT_TRUE(MeterModeAt(1).peak && !MeterModeAt(1).rms);
  EXPECT_TRUE(!MeterModeAt(2).peak && MeterModeAt(2).rms);
  for (int outside : {-1, 4}) EXPECT_FALSE(MeterModeAt(outside).peak || MeterModeAt(outside).rms);
}

}  // namespace

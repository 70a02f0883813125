/*
 * Checks the texts a user sees for the reverb's parameters: values, names and units. Display()
 * builds a set of values that is zero except for the room size and the parameter under test, and
 * the tables compare its result with exact strings. Names depend on the index alone, while
 * displays and labels take the whole set of values.
 */
#include "plugins/ambrel/dsp/reverb_parameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/ambrel/dsp/reverb_factory_bank.h"

namespace {

std::string Display(int index, float value, float roomSize = 0.0f) {
  float values[kReverbParameterCount] = {};
  values[kReverbRoomSize] = roomSize;
  // Written last, so when the index is the room size itself, `value` wins over `roomSize`.
  values[index] = value;
  return ReverbParameterDisplay(index, values);
}

TEST(ReverbParameters, DefaultProgramShowsItsTexts) {
  // The position in this list is the parameter index, so a parameter added in the middle shifts
  // all texts after it.
  const char* const expected[kReverbParameterCount] = {
      "1000", "1:1.36", "16.38", "80", "-0.50", "0.40", "0.50", "0.40", "0.00", "0.06", "0", "-6.0",
      "50", "100", "20.00", "20000", "0.0", "0.0", "Off", "28.4", "31.7", "34.8", "39.7", "43.8",
      "44.7", "46.9", "48.7", "51.5", "55.2", "67.1", "71.6", "75.8", "79.4", "93.6", "96.4"};
  const float* values = kReverbFactoryPrograms[0].values;
  for (int i = 0; i < kReverbParameterCount; ++i) {
    EXPECT_EQ(ReverbParameterDisplay(i, values), expected[i]) << "parameter " << i;
  }
}

TEST(ReverbParameters, DisplayAtTheEndsOfTheRanges) {
  struct Case {
    int index;
    float value;
    float roomSize;
    const char* text;
  };
  // Half of the 95 percent range is 47.5 and is shown as 47, not rounded up. Decimals drop as
  // numbers grow, as the cut frequencies show with 20.00, 2000.0 and 20000.
  const Case cases[] = {
      {kReverbRoomSize, 0.0f, 0.0f, "1.00"},        {kReverbRoomSize, 1.0f, 1.0f, "10000"},
      {kReverbRoomAspect, 1.0f, 0.0f, "1:20.00"},   {kReverbRoomHeight, 1.0f, 0.0f, "50.00"},
      {kReverbWallReflection, 1.0f, 0.0f, "95"},    {kReverbWallReflection, 0.5f, 0.0f, "47"},
      {kReverbReflectionsLevel, 0.0f, 0.0f, "Off"}, {kReverbDiffusionLevel, 1.0f, 0.0f, "12.0"},
      {kReverbDryLevel, 0.0f, 0.0f, "Off"},         {kReverbLowCut, 0.0f, 0.0f, "20.00"},
      {kReverbLowCut, 1.0f, 0.0f, "2000.0"},        {kReverbHighCut, 0.0f, 0.0f, "2000.0"},
      {kReverbHighCut, 1.0f, 0.0f, "20000"},        {kReverbFirstDelay, 0.0f, 0.0f, "5.0"},
      {kReverbFirstDelay + 15, 1.0f, 1.0f, "200.0"}, {kReverbMicAngle, 0.0f, 0.0f, "-180"},
      {kReverbThreshold, 0.0f, 0.0f, "-24.0"},      {kReverbSource1X, 1.0f, 0.0f, "1.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Display(c.index, c.value, c.roomSize), c.text) << "parameter " << c.index << " at " << c.value;
  }
}

TEST(ReverbParameters, NamesAndLabels) {
  float values[kReverbParameterCount] = {};
  EXPECT_STREQ(ReverbParameterName(0), "Room Size");
  EXPECT_STREQ(ReverbParameterName(13), "Stereowidth");
  EXPECT_STREQ(ReverbParameterName(34), "Delay 16");
  EXPECT_STREQ(ReverbParameterLabel(0, values), "m\xC2\xB2");
  EXPECT_STREQ(ReverbParameterLabel(10, values), "\xC2\xB0");
  EXPECT_STREQ(ReverbParameterLabel(19, values), "ms");
  // Levels lose their unit when they are off.
  EXPECT_STREQ(ReverbParameterLabel(kReverbDryLevel, values), "");
  // The smallest step above zero counts as on, and the unit returns.
  values[kReverbDryLevel] = 0.01f;
  EXPECT_STREQ(ReverbParameterLabel(kReverbDryLevel, values), "dB");
  // Outside the table everything is empty.
  for (int index : {-1, 35}) {
    // Index 35 is one past the last parameter, 34, and -1 lies just before the first.
    EXPECT_STREQ(ReverbParameterName(index), "");
    EXPECT_STREQ(ReverbParameterLabel(index, values), "");
    EXPECT_EQ(ReverbParameterDisplay(index, values), "");
  }
}

}  // namespace

// What the Arrangement Properties lists offer: a rate none of the standard
// ones is listed in its place so that OK keeps it, and the mono panning
// law a stored value shows and the one a row stores.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/properties/arrangement_settings.h"

namespace {

constexpr std::array<std::int32_t, 7> kStandard{32000, 44100, 48000, 88200, 96000, 176400, 192000};

TEST(ArrangementSettingsTest, AnUnlistedRateJoinsTheListInItsPlace) {
  struct Case {
    std::int32_t rate;
    std::vector<std::int32_t> rates;
    int row;
  };
  const Case cases[] = {
      {44100, {kStandard.begin(), kStandard.end()}, 1},
      {22050, {22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000}, 0},
      {50000, {32000, 44100, 48000, 50000, 88200, 96000, 176400, 192000}, 3},
      {384000, {32000, 44100, 48000, 88200, 96000, 176400, 192000, 384000}, 7},
      // No rate of its own: the standard list, nothing selected.
      {0, {kStandard.begin(), kStandard.end()}, -1},
  };
  for (const Case& c : cases) {
    const std::vector<std::int32_t> rates = ArrangementRateChoices(kStandard, c.rate);
    EXPECT_EQ(rates, c.rates) << c.rate;
    EXPECT_EQ(RowOfRate(rates, c.rate), c.row) << c.rate;
    if (c.row >= 0) EXPECT_EQ(RateOfRow(rates, c.row), c.rate);
  }
  EXPECT_EQ(RateOfRow(kStandard, -1), 32000) << "no selection stores the first rate";
  EXPECT_EQ(RateOfRow(kStandard, 7), 32000);
  EXPECT_EQ(RateChoiceText(44100), L"44100 Hz");
}

TEST(ArrangementSettingsTest, APanningLawShowsTheRowAtOrAboveItsCut) {
  struct Case {
    int stored;
    int row;
    int storedByRow;
  };
  const Case cases[] = {
      {0, 0, 0},       {-299, 0, 0},     {-300, 1, -300}, {-400, 1, -300},  {-449, 1, -300},
      {-450, 2, -450}, {-599, 2, -450},  {-600, 3, -600}, {-1000, 3, -600}, {150, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonoPanLawRow(c.stored), c.row) << c.stored;
    EXPECT_EQ(MonoPanLawOfRow(MonoPanLawRow(c.stored)), c.storedByRow) << c.stored;
  }
  EXPECT_EQ(MonoPanLawOfRow(4), 0);
  EXPECT_EQ(MonoPanLawOfRow(-1), 0);
  ASSERT_EQ(MonoPanLawTexts().size(), 4u);
  EXPECT_STREQ(MonoPanLawTexts()[1], L"-3.0 dB gain at center");
  ASSERT_EQ(RmsMeterScaleTexts().size(), 5u);
  EXPECT_STREQ(RmsMeterScaleTexts()[1], L"Peak scale (+3 dB)");
}

}  // namespace

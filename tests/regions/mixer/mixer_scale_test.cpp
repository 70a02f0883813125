/*
 * Checks the arithmetic that turns decibels, levels and fader positions into pixel rows, and the
 * look-ups for a meter's marks and width. Rebuild lays out the marks for a band's top, height and
 * law, and the conversions in both directions then work from them, so each scale is rebuilt before
 * it is asked. The meter marks and widths need no such state and run over tables of cases.
 */
#include "regions/mixer/mixer_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "regions/mixer/mixer_strip.h"

namespace {

TEST(MixerScale, TheMarksRunDownTheBandAndReadBackAsTheirDecibels) {
  MixerScale scale;
  scale.Rebuild(40, 300, false, 1.0);
  EXPECT_EQ(scale.markY.size(), 93u);
  EXPECT_EQ(scale.markY[0], 40);  // +12 dB: the top of the band
  for (int i = 1; i < MixerScale::kMarkCount; ++i) EXPECT_GE(scale.markY[i], scale.markY[i - 1]) << i;
  // The band of 300 rows from 40 ends at row 339, so no mark may lie below that.
  EXPECT_LE(scale.markY[92], 40 + 300 - 1);
  // The labelled marks read back exactly (the fine ones on a band of 200
  // pixels or more); the others near their decibels.
  for (int db : {12, 6, 3, 2, 1, 0, -1, -2, -3, -6, -12, -24, -40, -48})
    EXPECT_EQ(scale.YToDecibels(scale.MarkY(db)), float(db)) << db;
  for (int db : {9, -9, -18, -30}) EXPECT_NEAR(scale.YToDecibels(scale.MarkY(db)), float(db), 0.6f) << db;
  // Snapping holds for the mark's own row; one row further down already reads below 0 dB.
  EXPECT_LT(scale.YToDecibels(scale.MarkY(0) + 1), 0.0f);
  EXPECT_EQ(scale.YToDecibels(scale.markY[80]), -48.0f);  // below -48: clamped
  // A short band snaps only the coarse marks.
  MixerScale shortBand;
  shortBand.Rebuild(0, 150, false, 1.0);
  EXPECT_NE(shortBand.YToDecibels(shortBand.MarkY(-2)), -2.0f);
  EXPECT_EQ(shortBand.YToDecibels(shortBand.MarkY(-3)), -3.0f);
}

TEST(MixerScale, LevelsAtTheTopAndTheFaderFractionsMapToTheBand) {
  MixerScale scale;
  // A height of 201 puts the bottom row at 10 + 200 = 210, where silence and a closed fader
  // belong.
  scale.Rebuild(10, 201, false, 1.0);
  EXPECT_EQ(scale.LevelToY(8.0f), 10);  // above +12 dB
  EXPECT_EQ(scale.LevelToY(0.0f), 10 + 200);
  EXPECT_EQ(scale.FaderFractionToY(1.0f), scale.MarkY(0));
  EXPECT_EQ(scale.FaderFractionToY(0.0f), 10 + 200);
  // The effect-chain law tops out at +3 dB.
  MixerScale chain;
  chain.Rebuild(10, 201, true, 1.0);
  EXPECT_EQ(chain.LevelToY(std::pow(10.0f, 3.0f / 20.0f)), 10);
  EXPECT_GT(chain.MarkY(0), 10);
}

TEST(MeterScaleMarks, TheKScalesMoveTheLabelsAndMarks) {
  struct Case {
    int scale;
    int offset;
    double reference, warning;
  };
  for (const Case& c : {Case{0, 0, 0.0, 0.0}, Case{1, 0, 0.0, 0.0}, Case{2, -12, -0.6, -0.4}, Case{3, -14, -0.7, -0.5},
                        Case{4, -20, -1.0, -0.8}, Case{9, 0, 0.0, 0.0}}) {
    const MeterScaleMarks marks = MeterScaleMarks::For(c.scale);
    EXPECT_EQ(marks.offsetDb, c.offset) << c.scale;
    // The table holds exponents of ten, a twentieth of the decibels: -12 dB is 10^-0.6, about
    // 0.25, and its warning level 10^-0.4 is 4 dB higher.
    EXPECT_FLOAT_EQ(marks.referenceLevel, float(std::pow(10.0, c.reference))) << c.scale;
    EXPECT_FLOAT_EQ(marks.warningLevel, float(std::pow(10.0, c.warning))) << c.scale;
  }
}

TEST(MixerMeterWidth, ChannelsAndSpeakerGroupsSetTheNaturalWidth) {
  struct Case {
    const char* what;
    ChannelLayout layout;
    bool master;
    std::int32_t channels, width;
  };
  // The widths 15, 31 and 255 for 2, 4 and 32 channels are 8 a channel less 1. Mono is as wide as
  // two channels, the master path adds 8 to stereo, and 5.1 has 6 more than its 47.
  const Case cases[] = {
      {"none", 0, false, 0, 0},
      {"mono", channel_layout::kMono, false, 1, 15},
      {"stereo on the master path", channel_layout::kStereo, true, 2, 23},
      {"5.1", 0x600003F, false, 6, 53},          // front, low-frequency and back groups
      {"quad without speakers", 0x4000000, false, 4, 31},
      {"64 channels", 0x40000000, false, 32, 255},  // capped at the strip's 32
      {"64 channels on two speakers", 0x40000003, false, 2, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeterChannelsOf(c.layout), c.channels) << c.what;
    EXPECT_EQ(NaturalMeterWidth(c.layout, c.master), c.width) << c.what;
  }
}

}  // namespace
